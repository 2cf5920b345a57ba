#!/usr/bin/env bash
# Builds the benchmarks' peer libraries -- zlib, libpng, libspng and libdeflate, the versions
# Debian 12 ships -- from their original source tarballs, with the compiler and optimisation flags
# of the project's Release build, as static libraries under one prefix:
#
#     bash bench/build_peers.sh [PREFIX]       (default: build/bench-peers in the checkout)
#     cmake --preset native -DZIBEL_BENCH_PEERS=$PWD/build/bench-peers
#
# The tarballs come from Debian's archive, the one the machine's apt sources name for the main
# component (tools/apt_archives.py; ZIBEL_DEBIAN_ARCHIVE may name others, separated by spaces),
# and each is checked against the SHA-256 pinned below before anything is unpacked. Each library
# gets its fastest standard build: libpng with its hardware optimisations (the SSE2 filter code),
# libspng with its SSE2 filters and its target_clones dispatch (what its meson build turns on by
# itself) against the zlib built here, libdeflate with its run-time CPU dispatch (always on). Run
# again, it does nothing unless the versions, the compiler or the flags changed. Only
# png_decode_bench and png2bmp_libpng link these.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
prefix="$(realpath -m "${1:-$root/build/bench-peers}")"

# The project's compiler (the native preset leaves CMake to pick cc) and CMake's Release flags for
# it (CMAKE_C_FLAGS_RELEASE; CMAKE_C_FLAGS is empty): bench/CMakeLists.txt checks that they still
# match the build it is configured into.
cc="${CC:-cc}"
cflags="-O3 -DNDEBUG"
jobs="${ZIBEL_PEERS_JOBS:-8}"

# name, path in the archive's pool, SHA-256 (as in the Debian 12 source packages' .dsc files).
tarballs=(
  "zlib-1.2.13 main/z/zlib/zlib_1.2.13.dfsg.orig.tar.bz2 71feb7947e3c00ef125f83b79a4e529bde31171e5babe48b391f06758d1ab0a1"
  "libpng-1.6.39 main/libp/libpng1.6/libpng1.6_1.6.39.orig.tar.gz a00e9d2f2f664186e4202db9299397f851aea71b36a35e74910b8820e380d441"
  "libspng-0.7.3 main/libs/libspng/libspng_0.7.3.orig.tar.gz a50cadbe808ffda1a7fab17d145f52a23b163f34b3eb3696c7ecb5a52340fc1d"
  "libdeflate-1.14 main/libd/libdeflate/libdeflate_1.14.orig.tar.gz 89e7df898c37c3427b0f39aadcf733731321a278771d20fc553f92da8d4808ac"
)

ccpath="$(command -v "$cc")"
ccversion="$("$cc" -dumpfullversion 2>/dev/null || "$cc" -dumpversion)"
stamp="$(printf '%s\n' "${tarballs[@]}" "$(realpath "$ccpath") $ccversion" "$cflags" \
  "$(sha256sum "${BASH_SOURCE[0]}" | cut -d' ' -f1)")"
if [[ -f "$prefix/stamp" && "$(cat "$prefix/stamp")" == "$stamp" ]]; then
  echo "$prefix is up to date"
  exit 0
fi

# The rebuild below empties the prefix's include and lib: only in a prefix of this script's own.
if [[ -d "$prefix" && ! -d "$prefix/downloads" && -n "$(ls -A "$prefix")" ]]; then
  echo "$prefix is not empty and not made by this script; give another prefix" >&2
  exit 1
fi
downloads="$prefix/downloads"
src="$prefix/src"
mkdir -p "$downloads"
rm -rf "${src:?}" "${prefix:?}"/{include,lib,bin,share,stamp,peers.cmake}
mkdir -p "$src" "$prefix/include" "$prefix/lib"

# The archives to fetch from.
if [[ -n "${ZIBEL_DEBIAN_ARCHIVE:-}" ]]; then
  read -r -a archives <<<"$ZIBEL_DEBIAN_ARCHIVE"
else
  # Every archive of the apt sources, in apt's order: a security or other archive that does not
  # hold a tarball only answers 404, and the pinned SHA-256 decides which answer is taken.
  list="$(python3 "$root/tools/apt_archives.py" main)" || exit 1
  mapfile -t archives <<<"$list"
fi

# fetch PATH SHA FILE: PATH of the archives' pool into FILE, from the first archive whose copy has
# that SHA-256.
fetch() {
  local archive got
  for archive in "${archives[@]}"; do
    echo "fetching $archive/pool/$1"
    if curl --fail --silent --show-error --location -o "$3.part" "$archive/pool/$1"; then
      got="$(sha256sum "$3.part" | cut -d' ' -f1)"
      if [[ "$got" == "$2" ]]; then
        mv "$3.part" "$3"
        return 0
      fi
      echo "$archive/pool/$1: SHA-256 is $got, expected $2" >&2
    fi
    rm -f "$3.part"
  done
  echo "no archive gave $1 with the SHA-256 pinned here" >&2
  return 1
}

# Fetches (once) and checks each tarball, then unpacks it into src/NAME.
for entry in "${tarballs[@]}"; do
  read -r name path sha <<<"$entry"
  file="$downloads/$(basename "$path")"
  if [[ ! -f "$file" ]] || ! echo "$sha  $file" | sha256sum --check --status; then
    rm -f "$file"
    fetch "$path" "$sha" "$file" || exit 1
  fi
  mkdir "$src/$name"
  tar -xf "$file" -C "$src/$name" --strip-components=1
done

export CC="$cc" CFLAGS="$cflags"
log="$prefix/build.log"
: >"$log"
step() {
  echo "building $1"
  shift
  if ! "$@" >>"$log" 2>&1; then
    echo "failed; the end of $log:" >&2
    tail -n 30 "$log" >&2
    exit 1
  fi
}

# zlib: its configure takes CFLAGS as given (no -O of its own once CFLAGS is set).
(cd "$src/zlib-1.2.13" && step zlib sh -xc \
  "./configure --static --prefix='$prefix' && make -j$jobs libz.a && make install")

# libpng: --enable-hardware-optimizations compiles intel/filter_sse2_intrinsics.c and turns it
# on (PNG_INTEL_SSE_OPT=1). Debian's build leaves it off.
(cd "$src/libpng-1.6.39" && step libpng sh -xc \
  "./configure --prefix='$prefix' --disable-shared --enable-static \
     --enable-hardware-optimizations=yes --enable-intel-sse=yes \
     CPPFLAGS='-I$prefix/include' LDFLAGS='-L$prefix/lib' && make -j$jobs && make install")

# libspng is one C file; its CMake file cannot make the static library alone, so it is compiled
# here the way its meson build does it: SSE2 filters (SPNG_SSE=1, the default, and the only level
# the baseline flags allow) and target_clones (an AVX2 clone of the Up filter, chosen at run time).
(cd "$src/libspng-0.7.3" && step libspng sh -xc \
  "$cc $cflags -std=c99 -DSPNG_STATIC -DSPNG_ENABLE_TARGET_CLONES -I'$prefix/include' \
     -c spng/spng.c -o spng.o && ar rcs '$prefix/lib/libspng.a' spng.o && \
   cp spng/spng.h '$prefix/include/'")

# libdeflate: its Makefile puts CFLAGS after its own -O2, so -O3 wins.
(cd "$src/libdeflate-1.14" && step libdeflate sh -xc \
  "make -j$jobs V=1 libdeflate.a CFLAGS='$cflags' && \
   cp libdeflate.a '$prefix/lib/' && cp libdeflate.h '$prefix/include/'")

# What bench/CMakeLists.txt reads: the libraries, and the compiler and flags they were built with.
cat >"$prefix/peers.cmake" <<EOF
set(ZIBEL_PEERS_C_COMPILER "$(realpath "$ccpath")")
set(ZIBEL_PEERS_C_COMPILER_VERSION "$ccversion")
set(ZIBEL_PEERS_C_FLAGS "$cflags")
set(ZIBEL_PEERS_VERSIONS "zlib 1.2.13, libpng 1.6.39, libspng 0.7.3, libdeflate 1.14")
EOF
echo "$stamp" >"$prefix/stamp"
echo "peers built into $prefix"
