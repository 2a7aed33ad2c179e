#!/usr/bin/env bash
# Cross-builds the libraries Kometora needs on Windows (zlib, libpng, SDL2,
# SDL2_mixer and Qt 6 base as DLLs) from Debian's own source packages with
# Debian's MinGW-w64 compilers, and keeps the result in a cache folder.
#
#   prefix=$(bash scripts/windows-deps.sh)
#
# The install prefix is the last line on stdout; progress goes to stderr and
# each step's full output to a log file in the scratch folder. A finished
# prefix is never rebuilt: its folder name is a hash of everything that went
# into it, so the warm run only computes that hash.
set -euo pipefail

TRIPLE=x86_64-w64-mingw32
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SCRIPT="$HERE/$(basename "${BASH_SOURCE[0]}")"
TOOLCHAIN="$(dirname "$HERE")/cmake/toolchain-mingw64.cmake"
ROOT="${XDG_CACHE_HOME:-$HOME/.cache}/kometora/windows-deps"
SOURCES=(zlib libpng1.6 libsdl2 libsdl2-mixer qt6-base)
# The compilers, their runtime and headers, and the host Qt whose moc, rcc
# and uic the cross build runs: what shapes the result, so their versions
# go into the key. Then what only unpacks and drives the build.
KEY_TOOLS=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix-runtime
  mingw-w64-x86-64-dev binutils-mingw-w64-x86-64 qt6-base-dev
  qt6-base-dev-tools)
TOOLS=("${KEY_TOOLS[@]}" dpkg-dev cmake ninja-build perl xz-utils util-linux)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive LC_ALL=C

log() { echo "windows-deps: $*" >&2; }
die() { log "error: $*"; exit 1; }

ensure_tools() {
  local missing=() p installed
  installed=$({ dpkg-query -W -f='${Package} ${Status}\n' "${TOOLS[@]}" 2>/dev/null || true; } |
    awk '$NF == "installed" && $(NF-1) == "ok" { print $1 }')
  for p in "${TOOLS[@]}"; do
    grep -qxF "$p" <<<"$installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  log "installing ${missing[*]}"
  $SUDO apt-get update -qq >&2
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null >&2
}

# deb-src lines for the Debian archives the machine already uses for
# binaries, so the sources come from the same mirror and suites.
SRC_LIST=/etc/apt/sources.list.d/kometora-deb-src.list
wanted_src_list() {
  local f
  {
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] && [ "$f" != "$SRC_LIST" ] || continue
      awk '$1 == "deb" && /debian/ { $1 = "deb-src"; print }' "$f"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      awk '
        function flush() {
          if (types ~ /(^| )deb( |$)/ && enabled != "no" && uris ~ /debian/) {
            opt = signed != "" ? "[signed-by=" signed "] " : ""
            n = split(uris, u, " "); m = split(suites, s, " ")
            for (i = 1; i <= n; i++) for (j = 1; j <= m; j++)
              print "deb-src " opt u[i] " " s[j] " " comps
          }
          types = uris = suites = comps = signed = enabled = ""
        }
        /^[ \t]*$/ { flush(); next }
        /^#/ { next }
        { key = tolower($1); $1 = "" ; sub(/^ +/, "") }
        key == "types:" { types = $0 } key == "uris:" { uris = $0 }
        key == "suites:" { suites = $0 } key == "components:" { comps = $0 }
        key == "signed-by:" { signed = $0 } key == "enabled:" { enabled = tolower($0) }
        END { flush() }' "$f"
    done
  } | sort -u
}

has_other_deb_src() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
    /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$SRC_LIST" ] || continue
    grep -qE '^[[:space:]]*deb-src[[:space:]]|^Types:.*deb-src' "$f" && return 0
  done
  return 1
}

ensure_deb_src() {
  local want
  if has_other_deb_src; then
    want=""
    [ -e "$SRC_LIST" ] && $SUDO rm -f "$SRC_LIST"
  else
    want=$(wanted_src_list)
    [ -n "$want" ] || die "no Debian archive found in /etc/apt/sources.list*"
  fi
  if [ -n "$want" ] && [ "$(cat "$SRC_LIST" 2>/dev/null)" != "$want" ]; then
    log "adding deb-src entries in $SRC_LIST"
    printf '%s\n' "$want" | $SUDO tee "$SRC_LIST" >/dev/null
    $SUDO apt-get update -qq >&2
  elif ! ls /var/lib/apt/lists/*Sources* >/dev/null 2>&1; then
    $SUDO apt-get update -qq >&2
  fi
}

# Every version of a source package that the indexes know, newest first.
versions_newest_first() {
  local v sorted=() i j
  for v in $(awk -v p="$1" '/^Package:/ { cur = $2 }
      /^Version:/ && cur == p { print $2 }' <<<"$SHOWSRC" | sort -u); do
    sorted+=("$v")
  done
  for ((i = 1; i < ${#sorted[@]}; i++)); do
    for ((j = i; j > 0; j--)); do
      if dpkg --compare-versions "${sorted[j]}" gt "${sorted[j - 1]}"; then
        v=${sorted[j]}; sorted[j]=${sorted[j - 1]}; sorted[j - 1]=$v
      else
        break
      fi
    done
  done
  printf '%s\n' "${sorted[@]}"
}

# Picks for each source package the newest version that can actually be
# fetched and leaves its files in $ROOT/sources. A version whose files the
# mirror answers with 404 (some mirrors carry a security suite's index but
# not its pool) is remembered as missing until the indexes change.
DL="$ROOT/sources"
declare -A VERSION
resolve_sources() {
  local pkg v tag newest_index
  mkdir -p "$DL"
  SHOWSRC=$(apt-cache showsrc --only-source "${SOURCES[@]}")
  newest_index=$(ls -t /var/lib/apt/lists/*Sources* 2>/dev/null | head -n 1)
  for pkg in "${SOURCES[@]}"; do
    VERSION[$pkg]=""
    for v in $(versions_newest_first "$pkg"); do
      tag="$DL/${pkg}_${v#*:}"
      if [ -e "$tag.ok" ]; then
        VERSION[$pkg]=$v; break
      fi
      if [ -e "$tag.missing" ] && [ "$tag.missing" -nt "$newest_index" ]; then
        continue
      fi
      log "fetching source package $pkg $v"
      if (cd "$DL" && apt-get source --download-only -qq "$pkg=$v" >"$tag.log" 2>&1); then
        touch "$tag.ok"; rm -f "$tag.missing" "$tag.log"
        VERSION[$pkg]=$v; break
      elif grep -q ' 404 ' "$tag.log"; then
        touch "$tag.missing"
      else
        cat "$tag.log" >&2; die "could not fetch $pkg $v"
      fi
    done
    [ -n "${VERSION[$pkg]}" ] || return 1
  done
  {
    index_stamp
    for pkg in "${SOURCES[@]}"; do echo "$pkg ${VERSION[$pkg]}"; done
  } >"$DL/resolved"
}

# Asking apt for the versions takes most of a warm run, so the last answer
# is reused while the indexes are the same files.
index_stamp() {
  stat -c '%n %s %Y' /var/lib/apt/lists/*Sources* 2>/dev/null | sha256sum
}
resolved_before() {
  local line pkg v
  [ -f "$DL/resolved" ] || return 1
  {
    read -r line
    [ "$line" = "$(index_stamp)" ] || return 1
    while read -r pkg v; do
      [ -e "$DL/${pkg}_${v#*:}.ok" ] || return 1
      VERSION[$pkg]=$v
    done
  } <"$DL/resolved"
  for pkg in "${SOURCES[@]}"; do
    [ -n "${VERSION[$pkg]:-}" ] || return 1
  done
}

# Build settings shared by every CMake project below.
OPT_FLAGS="-O2 -DNDEBUG"
QT_FEATURES=(
  # What Kometora does not use.
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF
  -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF -DFEATURE_testlib=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_icu=OFF
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_zstd=OFF
  -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
  -DFEATURE_textodfwriter=OFF
  # Fonts are drawn by DirectWrite/GDI on Windows. Qt Gui builds its
  # DirectWrite font engine and database, which the windows plugin links
  # to, only with Direct2D on; Direct2D 1.1 would add the direct2d platform
  # plugin, a second build of the whole windows plugin.
  -DFEATURE_freetype=OFF -DFEATURE_direct2d=ON -DFEATURE_direct2d1_1=OFF
  # Debian's tarball lacks src/3rdparty/wintab.
  -DFEATURE_tabletevent=OFF
  # What configure's -no-opengl says; dynamic OpenGL would otherwise stay
  # on, and the windows plugin does not compile with it but without OpenGL.
  -DINPUT_opengl=no -DFEATURE_dynamicgl=OFF
  # Debian enables it when cross-compiling; it would ask for a host tool.
  -DFEATURE_androiddeployqt=OFF
  # Our own zlib and libpng; the rest is bundled in Qt's tarball.
  -DFEATURE_system_zlib=ON -DFEATURE_system_png=ON
  -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_doubleconversion=OFF
  # Fail loudly if any of these cannot be had.
  -DFEATURE_widgets=ON -DFEATURE_printsupport=ON -DFEATURE_png=ON
  -DFEATURE_ico=ON -DFEATURE_style_windowsvista=ON
)

ensure_tools
ensure_deb_src
if resolved_before; then
  :
elif ! resolve_sources; then
  # The indexes may name versions the mirror no longer has.
  $SUDO apt-get update -qq >&2
  resolve_sources || die "no fetchable version of some source package"
fi

KEY=$(
  {
    for p in "${SOURCES[@]}"; do echo "$p=${VERSION[$p]}"; done
    dpkg-query -W -f='${Package}=${Version}\n' "${KEY_TOOLS[@]}"
    sha256sum <"$SCRIPT"
    sha256sum <"$TOOLCHAIN"
  } | sha256sum | cut -c1-16
)
FINAL="$ROOT/$KEY"
if [ -d "$FINAL" ]; then
  echo "$FINAL"
  exit 0
fi

# ---- cold build ----------------------------------------------------------
mkdir -p "$ROOT"
exec 9>"$ROOT/.lock"
if ! flock -n 9; then
  log "waiting for another build in $ROOT"
  flock 9
fi
if [ -d "$FINAL" ]; then
  echo "$FINAL"
  exit 0
fi
# Leftovers of interrupted builds with other inputs are of no use.
for d in "$ROOT"/*.partial "$ROOT"/*.build; do
  [ -e "$d" ] || continue
  case "$d" in "$ROOT/$KEY".*) ;; *) rm -rf "$d" ;; esac
done

PREFIX="$ROOT/$KEY.partial"
SCRATCH="$ROOT/$KEY.build"
JOBS=$(nproc)
mkdir -p "$PREFIX" "$SCRATCH/logs" "$SCRATCH/stamps"
# Host flags must not leak into the Windows build.
unset CFLAGS CXXFLAGS CPPFLAGS LDFLAGS PKG_CONFIG_PATH CMAKE_PREFIX_PATH

# The prefix carries its own copy of the toolchain file: Qt's
# qt.toolchain.cmake loads the one it was built with.
# Copied only once: a newer copy would make a resumed Qt build configure
# itself again.
mkdir -p "$PREFIX/lib/cmake"
cmp -s "$TOOLCHAIN" "$PREFIX/lib/cmake/toolchain-mingw64.cmake" ||
  install -m 644 "$TOOLCHAIN" "$PREFIX/lib/cmake/toolchain-mingw64.cmake"
CMAKE_COMMON=(
  -G Ninja
  -DCMAKE_TOOLCHAIN_FILE="$PREFIX/lib/cmake/toolchain-mingw64.cmake"
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_C_FLAGS_RELEASE="$OPT_FLAGS" -DCMAKE_CXX_FLAGS_RELEASE="$OPT_FLAGS"
  -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX"
  -DCMAKE_INSTALL_LIBDIR=lib
)
CC=$TRIPLE-gcc-posix

# Runs one step with its output in a log, once per scratch folder, so a rerun
# after an interruption carries on where it stopped.
step() {
  local name=$1 t0=$SECONDS rc
  shift
  [ -e "$SCRATCH/stamps/$name" ] && return 0
  log "$name (log: $SCRATCH/logs/$name.log)"
  set +e
  (set -e; "$@") >"$SCRATCH/logs/$name.log" 2>&1
  rc=$?
  set -e
  if [ $rc -ne 0 ]; then
    tail -n 40 "$SCRATCH/logs/$name.log" >&2
    die "$name failed; the scratch folder $SCRATCH is kept"
  fi
  echo "$name $((SECONDS - t0))s" >>"$SCRATCH/times"
  touch "$SCRATCH/stamps/$name"
}

srcdir() { echo "$SCRATCH/src/$1"; }

unpack() {
  local pkg v
  rm -rf "$SCRATCH/src"
  mkdir -p "$SCRATCH/src"
  for pkg in "${SOURCES[@]}"; do
    v=${VERSION[$pkg]}
    dpkg-source -x "$DL/${pkg}_${v#*:}.dsc" "$(srcdir "$pkg")"
  done
}

# Debian's zlib tarball drops win32/, which zlib's own build files need on
# MinGW, so the DLL is made here under its usual name with the public API
# exported.
build_zlib() {
  local s b o objs=() cflags
  read -r -a cflags <<<"$OPT_FLAGS"
  s=$(srcdir zlib)
  b="$SCRATCH/build/zlib"
  mkdir -p "$b"
  for o in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite \
    infback inffast inflate inftrees trees uncompr zutil; do
    nice -n 10 "$CC" "${cflags[@]}" -Wall -DZLIB_DLL -c "$s/$o.c" -o "$b/$o.o"
    objs+=("$b/$o.o")
  done
  mkdir -p "$PREFIX/bin" "$PREFIX/lib/pkgconfig" "$PREFIX/include"
  nice -n 10 "$CC" -shared -s -o "$PREFIX/bin/zlib1.dll" "${objs[@]}" \
    -Wl,--out-implib,"$PREFIX/lib/libz.dll.a"
  install -m 644 "$s/zlib.h" "$s/zconf.h" "$PREFIX/include/"
  sed -e "s|@prefix@|$PREFIX|; s|@exec_prefix@|\${prefix}|" \
    -e "s|@libdir@|\${exec_prefix}/lib|; s|@sharedlibdir@|\${libdir}|" \
    -e "s|@includedir@|\${prefix}/include|" \
    -e "s|@VERSION@|$(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' "$s/zlib.h")|" \
    "$s/zlib.pc.in" >"$PREFIX/lib/pkgconfig/zlib.pc"
}

cmake_project() {  # cmake_project NAME SOURCE_DIR [cmake options...]
  local name=$1 s=$2 b="$SCRATCH/build/$1"
  shift 2
  nice -n 10 cmake -S "$s" -B "$b" "${CMAKE_COMMON[@]}" "$@"
  nice -n 10 cmake --build "$b" -j "$JOBS"
  cmake --install "$b" --strip
}

build_libpng() {
  cmake_project libpng "$(srcdir libpng1.6)" \
    -DPNG_SHARED=ON -DPNG_STATIC=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
}

build_sdl2() {
  cmake_project sdl2 "$(srcdir libsdl2)" \
    -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL_TESTS=OFF
}

# All of Kometora's sounds are WAV, so every other codec is left out.
build_sdl2_mixer() {
  cmake_project sdl2-mixer "$(srcdir libsdl2-mixer)" \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS="" \
    -DSDL2MIXER_WAVE=ON
}

configure_qt() {
  nice -n 10 cmake -S "$(srcdir qt6-base)" -B "$SCRATCH/build/qt" \
    "${CMAKE_COMMON[@]}" -DBUILD_SHARED_LIBS=ON \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    "${QT_FEATURES[@]}"
}
build_qt() { nice -n 10 cmake --build "$SCRATCH/build/qt" -j "$JOBS"; }
install_qt() { cmake --install "$SCRATCH/build/qt" --strip; }

# The MinGW runtime DLLs every C++ program built with this toolchain needs.
install_runtime() {
  local gccdir
  gccdir=$(dirname "$("$TRIPLE-g++-posix" -print-libgcc-file-name)")
  install -m 644 "$gccdir/libstdc++-6.dll" "$gccdir/libgcc_s_seh-1.dll" \
    "/usr/$TRIPLE/lib/libwinpthread-1.dll" "$PREFIX/bin/"
  "$TRIPLE-strip" --strip-unneeded "$PREFIX"/bin/lib{stdc++-6,gcc_s_seh-1,winpthread-1}.dll
}

install_licenses() {
  local l="$PREFIX/licenses"
  rm -rf "$l"
  mkdir -p "$l"/{qt6-base,zlib,libpng,SDL2,SDL2_mixer,mingw-w64-runtime}
  cp "$(srcdir qt6-base)"/LICENSES/*.txt "$l/qt6-base/"
  cp "$(srcdir zlib)/LICENSE" "$l/zlib/"
  cp "$(srcdir libpng1.6)/LICENSE" "$l/libpng/"
  cp "$(srcdir libsdl2)/LICENSE.txt" "$l/SDL2/"
  cp "$(srcdir libsdl2-mixer)/LICENSE.txt" "$l/SDL2_mixer/"
  # Debian's copyright files also list the code bundled in each tarball.
  cp "$(srcdir qt6-base)/debian/copyright" "$l/qt6-base/copyright"
  cp "$(srcdir zlib)/debian/copyright" "$l/zlib/copyright"
  cp "$(srcdir libpng1.6)/debian/copyright" "$l/libpng/copyright"
  cp "$(srcdir libsdl2)/debian/copyright" "$l/SDL2/copyright"
  cp "$(srcdir libsdl2-mixer)/debian/copyright" "$l/SDL2_mixer/copyright"
  cp /usr/share/doc/gcc-mingw-w64-base/copyright "$l/mingw-w64-runtime/gcc-copyright"
  cp /usr/share/doc/mingw-w64-common/copyright "$l/mingw-w64-runtime/mingw-w64-copyright"
}

# Config files written during the build name the .partial folder; they must
# name the final one.
finish_prefix() {
  local f from to
  from=$(sed 's/[].[\\*^$|]/\\&/g' <<<"$PREFIX")
  to=$(sed 's/[\\&|]/\\&/g' <<<"$FINAL")
  { grep -rlIF -- "$PREFIX" "$PREFIX" || true; } | while IFS= read -r f; do
    sed -i "s|$from|$to|g" "$f"
  done
  {
    echo "key $KEY"
    for p in "${SOURCES[@]}"; do echo "source $p ${VERSION[$p]}"; done
    dpkg-query -W -f='tool ${Package} ${Version}\n' "${TOOLS[@]}"
    sed 's/^/seconds /' "$SCRATCH/times"
  } >"$PREFIX/windows-deps.txt"
}

started=$SECONDS
log "building into $PREFIX"
step unpack unpack
step zlib build_zlib
step libpng build_libpng
step sdl2 build_sdl2
step sdl2-mixer build_sdl2_mixer
step qt-configure configure_qt
step qt-build build_qt
step qt-install install_qt
step runtime install_runtime
step licenses install_licenses
echo "total $((SECONDS - started))s" >>"$SCRATCH/times"
finish_prefix
mv "$PREFIX" "$FINAL"
rm -rf "$SCRATCH"
log "done in $((SECONDS - started))s"
echo "$FINAL"
