#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Zibel need, when they are missing.
# apt-get's output goes to build/install-deps.log; the terminal gets one line before and one after.
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(
  cmake make g++ g++-mingw-w64-x86-64-posix mingw-w64-tools libtomlplusplus-dev libcli11-dev
  # Wine draws the player's fonts with fonts-wine, and its system face (titles, board texts) with
  # Liberation Sans, which measures as Arial does on Windows: without it Wine takes whatever font
  # the machine has, and the player's labels measure differently from one machine to the next.
  # fonts-liberation2 is Liberation Sans 2.1 on Debian 12 and 13 alike (Debian 12's
  # fonts-liberation is 1.07, whose widths differ); where both are installed Wine takes the newer.
  wine wine64 fonts-wine fonts-liberation2 xvfb x11-utils
  # Wine's media player decodes through GStreamer: base and good read WAV, MP3 and AVI, bad the
  # MPEG system streams (MPG), ugly the ASF files (WMV), and libav holds the video codecs.
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-plugins-ugly gstreamer1.0-libav
  googletest libgtest-dev python3 python3-pefile
  # The release's own clang (14 on Debian 12, 19 on 13) and its sanitizer and fuzzer runtimes.
  clang libclang-rt-dev
  # chattr, for the progress test of a folder where no file can be made.
  e2fsprogs
  xdotool imagemagick
  # tools/release.sh packs the authors' archive with zip and its test unpacks it with unzip; zibel
  # signs quizzes with osslsigncode, and the signing tests make their certificates with openssl.
  zip unzip osslsigncode openssl
  libbenchmark-dev libpng-dev libspng-dev libstb-dev zlib1g-dev libdeflate-dev pkg-config
  emscripten chromium nodejs
  # The web page carries a subset of the same Liberation Sans 2.1 (Arial's metrics), cut with
  # fontTools as WOFF2 (brotli) by web/make_assets.py.
  python3-fonttools python3-brotli
  # zibel html and zibel scorm convert the clips that browsers do not play (AVI, MPG, WMV) to MP4.
  # ffmpeg reads no MIDI: fluidsynth plays MIDI clips into sound first, with TimGM6mb (6 MB), the
  # smallest of Debian's General MIDI sound fonts.
  ffmpeg fluidsynth timgm6mb-soundfont
)
# The web page's browser tests: npm comes with some builds of Node.js, else it is Debian's package
# (which such a build of Node.js refuses to sit beside).
[ -x /usr/bin/npm ] || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# The browser tests' npm packages, as tests/web/package-lock.json pins them (about 50 MB).
install_web_test_packages() {
  local lock=tests/web/package-lock.json stamp=tests/web/node_modules/.zibel-lock.json
  [ -f "$lock" ] || return 0
  cmp -s "$lock" "$stamp" 2>/dev/null && return 0
  mkdir -p build
  echo "Installing the browser tests' npm packages (tests/web, log: build/install-npm.log)"
  if ! (cd tests/web && npm ci --no-audit --no-fund) >build/install-npm.log 2>&1; then
    tail -n 20 build/install-npm.log >&2
    echo "npm ci failed; its whole output is in build/install-npm.log" >&2
    exit 1
  fi
  cp "$lock" "$stamp"
}
if [ ${#missing[@]} -eq 0 ]; then
  install_web_test_packages
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    cat >&2 <<END
These Debian packages are missing: ${missing[*]}
Installing them needs root, and sudo is not installed. As root, run:
    apt-get update && apt-get install --no-install-recommends ${missing[*]}
(or install sudo and allow your user to use it), then run this command again.
END
    exit 1
  fi
  sudo="sudo"
fi

mkdir -p build
log=build/install-deps.log
echo "Installing ${#missing[@]} missing Debian packages with apt-get (on a fresh system about" \
  "1 GB to download, a few minutes); log: $log"
start=$(date +%s)
export DEBIAN_FRONTEND=noninteractive
if ! { $sudo apt-get update -q && $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"; } \
  >"$log" 2>&1; then
  tail -n 20 "$log" >&2
  echo "apt-get failed; its whole output is in $log" >&2
  exit 1
fi
# apt-get says "Need to get 123 MB of archives." before it downloads.
fetched=$(grep -o 'Need to get [^ ]* [kMG]*B' "$log" | tail -n 1 | sed 's/Need to get //' || true)
echo "Installed ${#missing[@]} packages (${fetched:-nothing} downloaded) in $(($(date +%s) - start)) s."
install_web_test_packages
