#!/usr/bin/env bash
# Runs one fuzz target for SPANWRIGHT_FUZZ_SECONDS (default 10) on its
# seeds. New inputs it finds go to a working folder in the build tree, never
# into the committed corpus; a crash is saved there too and fails the run.
#   run_fuzzer.sh TARGET WORK_DIR SEED_DIR...
set -euo pipefail
target=$1 work=$2
shift 2
seconds=${SPANWRIGHT_FUZZ_SECONDS:-10}
# The short run of the tests walks the same inputs every time (seed 1), so a
# test run fails only on a regression, not on luck; `make fuzz` (which sets
# the seconds) draws a fresh seed each run unless SPANWRIGHT_FUZZ_SEED says.
if [ -n "${SPANWRIGHT_FUZZ_SECONDS:-}" ]; then seed=${SPANWRIGHT_FUZZ_SEED:-0}; else seed=${SPANWRIGHT_FUZZ_SEED:-1}; fi
mkdir -p "$work/corpus" "$work/crashes"
exec "$target" -seed="$seed" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$work/crashes/" "$work/corpus" "$@"
