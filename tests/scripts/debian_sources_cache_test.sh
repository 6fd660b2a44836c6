#!/usr/bin/env bash
# The Debian sources fetcher unpacks a package from its cache when the
# cached files match their sums, with no mirror asked; a cached copy that
# does not match is not used.
#   debian_sources_cache_test.sh SOURCE_DIR
set -euo pipefail
FETCH=$1/scripts/fetch-debian-sources
command -v dpkg-source >/dev/null || { echo "SKIP: dpkg-source is missing (dpkg-dev)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A tiny native source package, made here, stands in for a mirror's.
pkg=$work/make/spanwright-fake-1.0
mkdir -p "$pkg/debian/source"
echo "beams never touch each other" >"$pkg/payload.txt"
echo "1.0" >"$pkg/debian/source/format"
printf 'Source: spanwright-fake\nMaintainer: Test <test@localhost>\n\nPackage: spanwright-fake\nArchitecture: all\nDescription: test\n test\n' \
  >"$pkg/debian/control"
printf 'spanwright-fake (1.0) unstable; urgency=low\n\n  * Test.\n\n -- Test <test@localhost>  Fri, 25 Dec 2026 00:00:00 +0000\n' \
  >"$pkg/debian/changelog"
(cd "$work/make" && dpkg-source -q -b spanwright-fake-1.0 >/dev/null 2>&1)
cache=$work/cache/spanwright-fake
mkdir -p "$cache"
cp "$work/make"/spanwright-fake_1.0.* "$cache"/
(cd "$cache" && sha256sum -- * >SHA256SUMS)

# No mirror has this package: only the cache can give it.
SPANWRIGHT_SOURCES_CACHE=$work/cache bash "$FETCH" "$work/dest" spanwright-fake >"$work/out" 2>&1 ||
  { cat "$work/out"; echo "FAIL: the cached package was not unpacked"; exit 1; }
tree=$(cat "$work/dest/src/spanwright-fake.dir")
grep -q "beams never touch" "$tree/payload.txt" || { echo "FAIL: the unpacked tree lacks the payload"; exit 1; }
grep -q "unpacked from" "$work/out" || { cat "$work/out"; echo "FAIL: it did not say where it came from"; exit 1; }

# A cached file changed after its sums were taken is refused.
echo tampered >>"$cache/spanwright-fake_1.0.tar.gz"
SPANWRIGHT_SOURCES_CACHE=$work/cache timeout 120 bash "$FETCH" "$work/dest2" spanwright-fake >"$work/out2" 2>&1 || true
grep -q "does not match its sums" "$work/out2" || { cat "$work/out2"; echo "FAIL: a tampered cache was not refused"; exit 1; }
[ ! -f "$work/dest2/src/spanwright-fake.dir" ] || { echo "FAIL: a tampered cache was unpacked"; exit 1; }
echo "ok"
