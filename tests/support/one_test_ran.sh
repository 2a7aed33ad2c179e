#!/bin/sh
# Runs a GoogleTest program whose filter picks one test, and fails unless
# that one test ran and passed: a filter that matches nothing, or a test
# that skips itself, would otherwise pass unseen. The program's own exit
# status (77: skipped by with_xvfb.sh) is passed on.
# usage: one_test_ran.sh COMMAND [ARGS...]
set -u
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
"$@" >"$out" 2>&1
status=$?
cat "$out"
[ "$status" -eq 0 ] || exit "$status"
if ! grep -q '^\[  PASSED  \] 1 test\.$' "$out"; then
  echo "FAILED: not exactly one test ran and passed"
  exit 1
fi
