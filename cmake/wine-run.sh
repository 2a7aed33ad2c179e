#!/bin/sh
# Runs a cross-built Windows program under Wine in the build folder's own
# prefix, made on first use (wineboot takes some seconds). CTest calls this
# as the emulator of every cross-built test.
# Usage: wine-run.sh <prefix folder> <program.exe> [arguments]
prefix=$1
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# No window of Wine's own (desktop integration, crash dialog) may wait for a
# click while a test runs.
export DISPLAY=
if [ ! -f "$prefix/system.reg" ]; then
  # Several tests may start at once: one of them makes the prefix.
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    if [ ! -f "$prefix/system.reg" ]; then
      wineboot -i >/dev/null 2>&1
      wineserver -w
    fi
  ) 9>"$prefix.lock"
fi
exec wine "$@"
