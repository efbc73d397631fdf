#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Tile Rise need, and only
# those that are missing. It is the one list of them: play.sh and test.sh both call it.
#   scripts/deps.sh          install what is missing
#   scripts/deps.sh --list   print the list
set -euo pipefail

packages=(
    # compilers and build tools
    build-essential cmake ninja-build pkg-config ccache git clang-format
    # libraries of the engine
    libsqlite3-dev nettle-dev nlohmann-json3-dev libfmt-dev libglm-dev libstb-dev
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev
    # fuzzers: clang with libFuzzer's runtime
    clang libclang-rt-14-dev
    # the desktop backend
    libglfw3-dev libgles-dev libegl-dev libopenal-dev libfreetype-dev libharfbuzz-dev
    # line breaking, Thai words (with libthai's dictionary), and the table tool's normalisation
    libunibreak-dev libthai-dev libthai-data libutf8proc-dev
    # drawing without a screen, for the image tests
    xvfb xauth libgl1-mesa-dri mesa-utils
    # asset builders: font subsets, narration
    python3 python3-fonttools fonts-noto-core fonts-noto-cjk espeak-ng
    libvorbis-dev  # the audio tool's Ogg Vorbis encoder
    # the browser build
    emscripten node-acorn nodejs
    # the browser build's C libraries from Debian's sources, and its browser tests
    dpkg-dev tcl debian-archive-keyring libthai-data chromium
    # the game server client (libcurl) and the game server (cpp-httplib, PostgreSQL), wrk for its benchmark
    libcurl4-openssl-dev libcpp-httplib-dev libpq-dev postgresql wrk
)

if [[ "${1:-}" == "--list" ]]; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "installed" ]] || missing+=("$package")
done

if [[ ${#missing[@]} -eq 0 ]]; then
    echo "deps: all ${#packages[@]} packages are installed"
    exit 0
fi

echo "deps: installing ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "deps: these Debian packages are missing and installing them needs root (no sudo here):" >&2
    echo "  apt-get install ${missing[*]}" >&2
    exit 1
fi

apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get)
"${apt[@]}" update
"${apt[@]}" install -y --no-install-recommends "${missing[@]}"
