#!/usr/bin/env bash
# Builds the Debian package with dpkg-buildpackage in a copy of the sources
# (so nothing is written beside the checkout) and leaves it as
#   <out>/kometora_<version>_<arch>.deb
# usage: scripts/package.sh [work folder] [out folder]
#   defaults: build-package/ and dist/ in the checkout
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(realpath -m "${1:-$root/build-package}")"
out="$(realpath -m "${2:-$root/dist}")"

# The one place the version is written: project(Kometora VERSION x.y.z ...).
version="$(sed -n 's/^project(Kometora VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")"
if [ -z "$version" ]; then
  echo "package: no project version in CMakeLists.txt" >&2
  exit 1
fi
arch="$(dpkg-architecture -qDEB_HOST_ARCH)"

# The same dates in every build of one commit: reproducible packages.
if stamp="$(git -C "$root" log -1 --format=%ct 2>/dev/null)"; then :; else stamp="$(date +%s)"; fi
export SOURCE_DATE_EPOCH="$stamp"

stage="$work/kometora-$version"
rm -rf "$stage"
mkdir -p "$stage" "$out"
# Only what the program's build and install read.
cp -a "$root"/{CMakeLists.txt,cmake,src,tools,install,Assets,debian} "$stage"/
cat > "$stage/debian/changelog" <<CHANGELOG
kometora ($version) unstable; urgency=medium

  * Kometora $version, built from the project's sources.

 -- Kometora-Team <kometora@velmora.example>  $(date -R -u -d "@$stamp")
CHANGELOG

jobs="$(nproc)"
(
  cd "$stage"
  DEB_BUILD_OPTIONS="parallel=$jobs nocheck noddebs" \
    dpkg-buildpackage --build=binary --no-sign
)
cp "$work/kometora_${version}_${arch}.deb" "$out/"
echo "package: $out/kometora_${version}_${arch}.deb"
