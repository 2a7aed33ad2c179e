#!/bin/sh
# Runs a GoogleTest program with a filter and fails unless the tests it
# picks ran and passed: COUNT of them, or at least one for "some". A filter
# that matches nothing, or a test that skips itself, would otherwise pass
# unseen. The program's own exit status (77: skipped by with_xvfb.sh) is
# passed on.
# usage: tests_ran.sh COUNT|some COMMAND [ARGS...]
set -u
count="$1"
shift
raw="$(mktemp)"
out="$(mktemp)"
trap 'rm -f "$raw" "$out"' EXIT
"$@" >"$raw" 2>&1
status=$?
# A Windows program under Wine ends its lines with CR LF.
tr -d '\r' <"$raw" >"$out"
cat "$out"
[ "$status" -eq 0 ] || exit "$status"
if grep -q '^\[  SKIPPED \]' "$out"; then
  echo "FAILED: a test the filter picked skipped"
  exit 1
fi
case "$count" in
  some) passed='[1-9][0-9]* tests\{0,1\}' ;;
  1) passed='1 test' ;;
  *) passed="$count tests" ;;
esac
if ! grep -q "^\[  PASSED  \] $passed\.\$" "$out"; then
  echo "FAILED: not $count test(s) of the filter ran and passed"
  exit 1
fi
