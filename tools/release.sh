#!/usr/bin/env bash
# usage: release.sh [OUTPUT_DIR]
#
# Builds the archive that quiz authors download, OUTPUT_DIR/zibel-VERSION.zip (default build/release),
# VERSION being the CMake project's, the one `zibel --version` prints. It holds, in zibel-VERSION/:
#   zibel-studio.html  Zibel Studio, the page where authors make and export quizzes in a browser
#   zibel-player.exe   the player, stripped, which `zibel build` copies into every quiz
#   zibel.exe, zibel   the authoring tool for Windows and for Linux (glibc 2.36 or later), each
#                      carrying its C++ runtime, so that no library of this build has to travel
#   examples/          the example quiz sources with their media, and each built: examples/NAME.exe
#   docs/, README.md   the documentation, the authors' guide docs/guide-auteur.md first
#   licences/          the licence of every third-party part the programs carry
#   LISEZMOI.txt       where to begin
# Builds with the native and windows presets (their build folders are reused).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=${1:-build/release}
bash tools/install-deps.sh
jobs=$(nproc)
echo "Building the tool (native) and the player and zibel.exe (windows)..."
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs" --target zibel >build/release-native.log 2>&1 ||
  { tail -n 30 build/release-native.log; exit 1; }
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs" --target zibel zibel-player >build/release-windows.log 2>&1 ||
  { tail -n 30 build/release-windows.log; exit 1; }

version=$(build/native/authoring/zibel --version | awk '{print $2}')
name="zibel-$version"
mkdir -p "$out"
out=$(cd "$out" && pwd)
stage="$out/$name"
rm -rf "$stage" "$out/$name.zip"
mkdir -p "$stage/licences"

# The player is stripped by its build already; the tools are stripped here.
cp build/windows/app/zibel-player.exe "$stage/"
x86_64-w64-mingw32-strip -o "$stage/zibel.exe" build/windows/authoring/zibel.exe
strip -o "$stage/zibel" build/native/authoring/zibel

# The studio carries the same player that the archive ships.
"$stage/zibel" studio -o "$stage/zibel-studio.html" >/dev/null

cp -r examples "$stage/examples"
for source in "$stage"/examples/*/quiz.toml; do
  quiz=$(basename "$(dirname "$source")")
  "$stage/zibel" build "$source" -o "$stage/examples/$quiz.exe" >/dev/null
done
cp -r docs "$stage/docs"
cp README.md "$stage/"

# Third-party parts, as Debian ships them, with their copyright files.
notice() { # FILE PACKAGE WHAT
  {
    echo "$3"
    echo "Debian package: $2 $(dpkg-query -W -f='${Version}' "$2")"
    echo
    cat "/usr/share/doc/$2/copyright"
  } >"$stage/licences/$1"
}
notice toml++.txt libtomlplusplus-dev "toml++: reads quiz sources (zibel, zibel.exe)."
notice CLI11.txt libcli11-dev "CLI11: reads the command line (zibel, zibel.exe)."
notice stb.txt libstb-dev "stb_image: decodes BMP, JPEG and GIF pictures at build time (zibel, zibel.exe)."
notice mingw-w64.txt mingw-w64-x86-64-dev \
  "mingw-w64: the C runtime and thread library linked into zibel-player.exe (and so every quiz) and zibel.exe."
notice gcc-runtime-windows.txt g++-mingw-w64-x86-64-posix \
  "GCC's libstdc++ and libgcc, under the GCC Runtime Library Exception: linked into zibel-player.exe (and so every quiz) and zibel.exe."
# The package holding the libstdc++ that g++ links (libstdc++-12-dev on Debian 12, -14- on 13).
libstdcxx=$(dpkg-query -S "$(g++ -print-file-name=libstdc++.so)" | cut -d: -f1)
notice gcc-runtime-linux.txt "$libstdcxx" \
  "GCC's libstdc++ and libgcc, under the GCC Runtime Library Exception: linked into zibel."
# The package of the Liberation Sans that web/make_assets.py subsets (fonts-liberation2 on Debian 12,
# fonts-liberation on 13).
liberation=$(dpkg-query -S "$(ls /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf \
  /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf 2>/dev/null | head -n 1)" | cut -d: -f1)
notice liberation-sans.txt "$liberation" \
  "Liberation Sans, under the SIL Open Font License: a subset in every web page that zibel html writes and in the studio."
{
  echo "Zibel $version: third-party parts"
  echo
  for f in "$stage"/licences/*.txt; do
    [ "$(basename "$f")" = README.txt ] && continue
    echo "$(basename "$f"): $(head -n 1 "$f")"
  done
  echo
  echo "The examples' media carry their own licences:"
  (cd "$stage" && find examples -iname 'LICEN[CS]E*' | sort | sed 's/^/  /')
} >"$stage/licences/README.txt"

sed "s/@VERSION@/$version/g" tools/release-readme.txt >"$stage/LISEZMOI.txt"

# zip keeps the tool's executable bit for unzip on Linux; -X leaves out the owner's ids.
(cd "$out" && zip -q -r -X "$name.zip" "$name")
echo "Wrote $out/$name.zip ($(du -k "$out/$name.zip" | cut -f1) KB)"
