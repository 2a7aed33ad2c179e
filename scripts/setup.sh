#!/usr/bin/env bash
# Installs every Debian package Kometora needs to build, run and test.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libpng-dev
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-translations-l10n qt6-l10n-tools
  libgl-dev libxkbcommon-dev
  libsdl2-dev libsdl2-mixer-dev lame sox
  fonts-liberation2 fonts-crosextra-carlito fonts-dejavu-core fontconfig
  xvfb xdotool imagemagick x11-utils xauth
  acl libacl1-dev python3
  cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils
  xdg-utils desktop-file-utils file util-linux
  debhelper dpkg-dev lintian appstream qt6-qpa-plugins passwd
  # The Windows build: cross compilers, GoogleTest's sources, Wine to run
  # the tests, NSIS and zip for the installer (scripts/windows-deps.sh
  # installs what it needs to build the Windows libraries itself).
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  mingw-w64-x86-64-dev googletest ninja-build
  wine wine64 nsis zip
  # The data folder on a file share (tests/share/): a Samba server, its
  # command-line client and smbnetfs, a FUSE client of SMB, as the PCs.
  samba smbclient smbnetfs fuse3 iproute2
)
# The package's data folder is made by systemd-tmpfiles: systemd's own, or
# the standalone one where systemd is not installed.
if ! command -v systemd-tmpfiles >/dev/null; then
  PACKAGES+=(systemd-standalone-tmpfiles)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
echo "setup: installing ${missing[*]}"
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
