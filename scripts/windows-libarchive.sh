#!/usr/bin/env bash
# libarchive for the Windows build, with the compression libraries it reads archives through
# (zlib, bzip2, xz-utils' liblzma, zstd): each from Debian's own source package of the version
# pinned below, fetched into the build folder with `apt-get source` (scripts/debian-source.sh:
# checked against the archive's signed index, the system's apt configuration left alone), and
# built there with mingw-w64 as a static library, only the library, with each one's own
# smallest way of building it. Installs headers and libraries into OUT_DIR/prefix and the
# licence texts into OUT_DIR/notices; done again only when a pin (or BUILD) changes.
#
# Usage: bash scripts/windows-libarchive.sh OUT_DIR
set -euo pipefail

# Debian 12's versions. zlib's and zstd's are those of the release itself: their security
# updates are not served by every mirror (and change nothing libarchive's reading uses).
PINS=(
  libarchive=3.6.2-1+deb12u5
  zlib=1:1.2.13.dfsg-1
  bzip2=1.0.8-5
  xz-utils=5.4.1-1+deb12u2
  libzstd=1.5.4+dfsg2-5
)
# Raised when the way the libraries are built changes, so that they are built again.
BUILD=1

out=$1
stamp="${PINS[*]} build $BUILD"
if [[ -f $out/prefix/lib/libarchive.a && $(cat "$out/version" 2>/dev/null) == "$stamp" ]]; then
  exit 0
fi
out=$(mkdir -p "$out" && cd "$out" && pwd)
work=$out/work
prefix=$out/prefix
rm -rf "$work" "$prefix" "$out/notices" "$out/version"
mkdir -p "$work"
# shellcheck source=scripts/debian-source.sh
source "$(dirname "${BASH_SOURCE[0]}")/debian-source.sh"
debian_source "$work" "$work/source" "${PINS[@]}" > "$work/fetch.log" 2>&1 ||
  { cat "$work/fetch.log" >&2; exit 1; }
source_tree() { find "$work/source" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -1; }

host=x86_64-w64-mingw32
cc=$host-gcc-posix
ar=$host-ar
cflags="-O2"
jobs=2
launcher=$(command -v ccache || true)
mkdir -p "$prefix/include" "$prefix/lib" "$out/notices"

# Compiles the named .c files of a folder (two at a time) into the static library lib$2.a.
compile_library() {
  local dir=$1 name=$2 objects=$work/objects/$2
  shift 2
  mkdir -p "$objects"
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} $launcher $cc $cflags -c "$dir/{}.c" -o "$objects/{}.o"
  rm -f "$prefix/lib/lib$name.a"
  $ar rcs "$prefix/lib/lib$name.a" "$objects"/*.o
}

# zlib and bzip2: a handful of .c files each, compiled directly.
zlib=$(source_tree zlib)
compile_library "$zlib" z adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback \
  inffast inflate inftrees trees uncompr zutil
cp "$zlib/zlib.h" "$zlib/zconf.h" "$prefix/include/"
cp "$zlib/LICENSE" "$out/notices/zlib.txt"

bzip2=$(source_tree bzip2)
compile_library "$bzip2" bz2 blocksort huffman crctable randtable compress decompress bzlib
cp "$bzip2/bzlib.h" "$prefix/include/"
cp "$bzip2/LICENSE" "$out/notices/bzip2.txt"

# The CMake builds, for Windows and finding only what was built here.
cat > "$work/toolchain.cmake" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $cc)
set(CMAKE_RC_COMPILER $host-windres)
set(CMAKE_FIND_ROOT_PATH "$prefix;/usr/$host")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
cmake_build() {
  local source=$1 build=$2 target=$3
  shift 3
  cmake -S "$source" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_C_COMPILER_LAUNCHER="$launcher" -DBUILD_SHARED_LIBS=OFF "$@" > "$build.configure.log" 2>&1 ||
    { cat "$build.configure.log" >&2; return 1; }
  cmake --build "$build" -j "$jobs" --target "$target" > "$build.build.log" 2>&1 ||
    { cat "$build.build.log" >&2; return 1; }
}

# liblzma, only the library target of xz-utils' CMake build.
xz=$(source_tree xz-utils)
cmake_build "$xz" "$work/xz" liblzma
cp "$work/xz/liblzma.a" "$prefix/lib/"
cp -r "$xz/src/liblzma/api/lzma.h" "$xz/src/liblzma/api/lzma" "$prefix/include/"
cp "$xz/COPYING" "$out/notices/xz.txt"

# zstd: its own Makefile's static library (compressing too: the tests make their archives with
# libarchive's writer), without the dictionary builder, the old formats' decoders and assembly.
zstd=$(source_tree libzstd)
make -C "$zstd/lib" -j "$jobs" libzstd.a CC="${launcher:+$launcher }$cc" AR="$ar" \
  TARGET_SYSTEM=Windows ZSTD_LIB_DICTBUILDER=0 ZSTD_LIB_DEPRECATED=0 ZSTD_LEGACY_SUPPORT=0 \
  ZSTD_NO_ASM=1 CFLAGS="-O2" > "$work/zstd.build.log" ||
  { cat "$work/zstd.build.log" >&2; exit 1; }
cp "$zstd/lib/libzstd.a" "$prefix/lib/"
cp "$zstd/lib/zstd.h" "$zstd/lib/zstd_errors.h" "$prefix/include/"
cp "$zstd/LICENSE" "$out/notices/zstd.txt"

# libarchive's static library only: no programs, tests, XML, other compressors, other crypto
# libraries, regular expressions, character set conversion, ACLs or extended attributes.
# Windows' own CNG (bcrypt) is its crypto for the zip formats' encryption; its check looks for
# "Bcrypt.h", which only a case-blind file system finds as mingw's bcrypt.h, so a header of that
# name leads there. Whether zlib wants ZLIB_WINAPI is a test it would run, which cannot be here
# (and CMake 3.25 crashes on it unless its outcome is given): it does not, built as above.
libarchive=$(source_tree libarchive)
mkdir -p "$work/shim"
echo '#include <bcrypt.h>' > "$work/shim/Bcrypt.h"
cmake_build "$libarchive" "$work/libarchive" archive_static \
  -DCMAKE_C_FLAGS="-I$work/shim" -DWINDOWS_VERSION=WIN10 -DPOSIX_REGEX_LIB=NONE \
  -DENABLE_ZLIB=ON -DENABLE_BZip2=ON -DENABLE_LZMA=ON -DENABLE_ZSTD=ON -DENABLE_CNG=ON \
  -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF -DENABLE_NETTLE=OFF -DENABLE_LIBB2=OFF \
  -DENABLE_LZ4=OFF -DENABLE_LZO=OFF -DENABLE_LIBXML2=OFF -DENABLE_EXPAT=OFF \
  -DENABLE_PCREPOSIX=OFF -DENABLE_LIBGCC=OFF -DENABLE_ICONV=OFF -DENABLE_ACL=OFF \
  -DENABLE_XATTR=OFF -DENABLE_TAR=OFF -DENABLE_CPIO=OFF -DENABLE_CAT=OFF -DENABLE_TEST=OFF \
  -DENABLE_INSTALL=OFF -DENABLE_WERROR=OFF -DZLIB_WINAPI_EXITCODE=1 \
  -DZLIB_WINAPI_EXITCODE__TRYRUN_OUTPUT=
# What it must have found, or it would quietly read (or write) less.
for have in BCRYPT_H LIBZ LIBBZ2 LIBLZMA LIBZSTD LIBZSTD_COMPRESSOR; do
  grep -q "^#define HAVE_$have 1" "$work/libarchive/config.h" ||
    { echo "libarchive was configured without HAVE_$have" >&2; exit 1; }
done
cp "$work/libarchive/libarchive/libarchive_static.a" "$prefix/lib/libarchive.a"
cp "$libarchive/libarchive/archive.h" "$libarchive/libarchive/archive_entry.h" "$prefix/include/"
cp "$libarchive/COPYING" "$out/notices/libarchive.txt"

echo "$stamp" > "$out/version"
rm -rf "$work"
