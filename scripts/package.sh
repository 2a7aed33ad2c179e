#!/usr/bin/env bash
# Builds the Debian package with dpkg-buildpackage in a copy of the sources
# (so nothing is written beside the checkout) and leaves it as
#   <out>/kometora_<version>_<arch>.deb
# The copy is built exactly as `dpkg-buildpackage -b -us -uc` builds the
# checkout itself, and gives the same package.
# usage: scripts/package.sh [work folder] [out folder]
#   defaults: build-package/ and dist/ in the checkout
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(realpath -m "${1:-$root/build-package}")"
out="$(realpath -m "${2:-$root/dist}")"

# The version, like every Debian tool, from debian/changelog.
version="$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)"
arch="$(dpkg-architecture -qDEB_HOST_ARCH)"

stage="$work/kometora-$version"
rm -rf "$stage"
mkdir -p "$stage" "$out"
# Only what the program's build and install read.
cp -a "$root"/{CMakeLists.txt,cmake,src,tools,install,Assets,debian} "$stage"/

# The file dates come from the changelog entry (SOURCE_DATE_EPOCH is set by
# dpkg-buildpackage from it): every build of one version is the same.
(
  cd "$stage"
  DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -b -us -uc
)
cp "$work/kometora_${version}_${arch}.deb" "$out/"
echo "package: $out/kometora_${version}_${arch}.deb"
