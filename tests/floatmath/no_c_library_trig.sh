#!/usr/bin/env bash
# The game's physics asks no C library for a function that C libraries
# round differently (sines, cosines, arc tangents, exponentials, powers...):
# each program below references none of them, save the ones named after it
# (for what is no physics).
#   no_c_library_trig.sh PROGRAM[:ALLOWED,...] ...
set -euo pipefail
pattern='^(sin|cos|tan|sincos|asin|acos|atan|atan2|sinh|cosh|tanh|asinh|acosh|atanh|exp|exp2|expm1|exp10|log|log2|log10|log1p|pow|hypot|cbrt|erf|erfc|tgamma|lgamma)[fl]?$'
status=0
for arg in "$@"; do
  program=${arg%%:*}
  allowed=,
  [ "$arg" != "$program" ] && allowed=,${arg#*:},
  undefined=$(nm -D --undefined-only "$program" | awk '{print $NF}' | sed 's/@.*//')
  if [ -z "$undefined" ]; then
    echo "no dynamic symbols read from $program"
    status=1
    continue
  fi
  found=$(grep -E "$pattern" <<<"$undefined" | sort -u || true)
  for f in $found; do
    case $allowed in
      *,"$f",*) ;;
      *) echo "$(basename "$program") calls the C library's $f"; status=1 ;;
    esac
  done
done
[ $status -eq 0 ] && echo "no C library trig in: $*"
exit $status
