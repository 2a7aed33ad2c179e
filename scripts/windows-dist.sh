#!/usr/bin/env bash
# The Windows program, cross-built on Debian, and what is handed out:
#   dist/Kometora-<version>-Setup.exe   the installer (NSIS, German)
#   dist/Kometora-<version>-win64.zip   the same files for copying by hand
# The Windows libraries come from scripts/windows-deps.sh (built once per
# machine, then cached); the build is the preset "windows" (build-win/).
# With --tests everything is built, the tests too, for `ctest --preset
# windows`, which makes the installer, and then `ctest --preset windows-e2e`,
# which tests it.
# usage: scripts/windows-dist.sh [--tests]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
tests=OFF
if [ "${1:-}" = "--tests" ]; then tests=ON; fi

started=$SECONDS
KOMETORA_WINDOWS_DEPS="$(bash "$root/scripts/windows-deps.sh" | tail -n 1)"
[ -d "$KOMETORA_WINDOWS_DEPS" ] || { echo "windows-dist: no Windows libraries" >&2; exit 1; }
export KOMETORA_WINDOWS_DEPS
echo "windows-dist: Windows libraries in $KOMETORA_WINDOWS_DEPS ($((SECONDS - started)) s)"

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cd "$root"
cmake --preset windows -DKOMETORA_TESTS=$tests "${launcher[@]}"
if [ "$tests" = ON ]; then
  cmake --build --preset windows -j "$(nproc)"
else
  cmake --build --preset windows-dist -j "$(nproc)"
fi
echo "windows-dist: done in $((SECONDS - started)) s"
