#!/usr/bin/env bash
# The Windows program, cross-built on Debian, and what is handed out:
#   dist/Kometora-<version>-Setup.exe   the installer (NSIS, German)
#   dist/Kometora-<version>-win64.zip   the same files for copying by hand
# The Windows libraries come from scripts/windows-deps.sh (built once per
# machine, then cached). The build folder is build-windows/ unless given.
# usage: scripts/windows-dist.sh [build folder]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build-windows}")"

prefix="$(bash "$root/scripts/windows-deps.sh" | tail -n 1)"
[ -d "$prefix" ] || { echo "windows-dist: no Windows libraries" >&2; exit 1; }

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# Qt's moc, rcc and uic are the host's (qt6-base-dev-tools), of the same
# version as the Windows Qt.
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
  -DCMAKE_PREFIX_PATH="$prefix" \
  -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DKOMETORA_GUI=ON -DKOMETORA_TESTS=OFF -DKOMETORA_BENCH=ON \
  -DKOMETORA_DIST_DIR="$root/dist" "${launcher[@]}"
cmake --build "$build" --target windows_dist bare_startup -j "$(nproc)"
