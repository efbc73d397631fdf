#!/usr/bin/env bash
# Compiles the engine for the browser with Debian's Emscripten, links a small program against
# it and runs that under node. It keeps the WebAssembly build honest long before the web app
# exists: a source that only builds with g++, or a library header the browser cannot have,
# fails here.
#   JOBS=N   parallel compiles (default: all cores)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
out=$root/build/web
jobs=${JOBS:-$(nproc)}

# Native-only sources: the browser gets its own versions of these.
native_only=(
    src/engine/storage/SqliteStore.cpp
)
# C libraries not yet compiled for the browser (nettle, FreeType, HarfBuzz, libunibreak,
# libthai). A source including one of their headers is left out of this step until the
# browser build compiles the library from Debian's source package.
not_yet_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](nettle/|ft2build\.h|hb\.h|hb-ft\.h|freetype/|linebreak\.h|thai/)'

for tool in em++ emar node cmake; do
    if ! command -v "$tool" >/dev/null; then
        echo "web-engine: $tool is missing (./scripts/deps.sh installs it)" >&2
        exit 1
    fi
done
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# Emscripten's cache lives in the build tree, seeded with links to the libraries that
# Debian ships prebuilt; anything else it needs is built into the tree, never into /usr.
em_root=$(em-config EMSCRIPTEN_ROOT)
em_version=$(cat "$em_root/emscripten-version.txt")
export EM_CACHE=$out/emcache
export EM_FROZEN_CACHE=
# Seeded anew when the toolchain changes, so that it never rebuilds its libraries itself.
if [[ $(cat "$EM_CACHE/seeded-from" 2>/dev/null) != "$em_version" ]]; then
    rm -rf "$EM_CACHE"
    mkdir -p "$out"
    cp -rs "$em_root/cache" "$EM_CACHE"
    rm -f "$EM_CACHE/cache.lock"
    touch "$EM_CACHE/cache.lock"
    echo "$em_version" >"$EM_CACHE/seeded-from"
fi
if command -v ccache >/dev/null; then
    export EM_COMPILER_WRAPPER=ccache
fi

# Header-only libraries, each made visible on its own; /usr/include itself never is.
include=$out/include
mkdir -p "$include"
for lib in nlohmann glm fmt stb; do
    if [[ ! -d /usr/include/$lib ]]; then
        echo "web-engine: /usr/include/$lib is missing (./scripts/deps.sh installs it)" >&2
        exit 1
    fi
    ln -sfn "/usr/include/$lib" "$include/$lib"
done

exceptions=(-fexceptions -sDISABLE_EXCEPTION_CATCHING=0)
# The toolchain's clang 14 has only <experimental/coroutine> and warns at every co_await that
# it is deprecated; that is known and not the code's fault.
cxxflags=(-std=c++20 -Wall -Wextra -Wno-deprecated-experimental-coroutine -DFMT_HEADER_ONLY
    -I"$root/src" -isystem "$include" -isystem "$include/stb" "${exceptions[@]}")
ldflags=(-sUSE_GLFW=3 -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
    "${exceptions[@]}")

mapfile -t candidates < <(find src/engine -name '*.cpp' \
    -not -path 'src/engine/platform/native/*' -not -path 'src/engine/platform/web/*' | sort)
sources=()
left_out=()
for src in "${candidates[@]}"; do
    if printf '%s\n' "${native_only[@]}" | grep -qxF "$src"; then
        continue
    elif grep -qE "$not_yet_pattern" "$src"; then
        left_out+=("$src")
    else
        sources+=("$src")
    fi
done
if [[ ${#left_out[@]} -gt 0 ]]; then
    echo "web-engine: left out until nettle, FreeType, HarfBuzz, libunibreak and libthai build for the browser:"
    printf '  %s\n' "${left_out[@]}"
fi
if [[ ${#sources[@]} -eq 0 ]]; then
    echo "web-engine: no engine sources to compile" >&2
    exit 1
fi

# The settings' fallback is the shipped file compiled in, generated as the CMake build does.
if [[ ! -f assets/settings.json ]]; then
    echo "web-engine: assets/settings.json is missing: the game's settings are built from it" >&2
    exit 1
fi
settings_source=${out#"$root/"}/generated/BuiltInSettings.cpp
mkdir -p "$out/generated"
cmake -DINPUT="$root/assets/settings.json" -DOUTPUT="$root/$settings_source" \
    -P cmake/TileRiseSettings.cmake
sources+=("$settings_source")

# One compile per source, in parallel; each failure's messages are printed whole.
mkdir -p "$out"
printf '%q\n' "${cxxflags[@]}" >"$out/cxxflags.rsp"
compile() {
    local src=$1 obj=$out/obj/${1%.cpp}.o log=$out/obj/${1%.cpp}.log
    mkdir -p "$(dirname "$obj")"
    if em++ "@$out/cxxflags.rsp" -c "$root/$src" -o "$obj" >"$log" 2>&1; then
        [[ -s $log ]] && cat "$log"
        return 0
    fi
    echo "web-engine: $src does not compile for the browser:"
    cat "$log"
    return 1
}
export -f compile
export out root

start=$SECONDS
rm -rf "$out/obj"
if ! printf '%s\0' "${sources[@]}" | xargs -0 -P "$jobs" -n 1 bash -c 'compile "$1"' _; then
    echo "web-engine: the engine does not compile for the browser" >&2
    exit 1
fi
echo "web-engine: compiled ${#sources[@]} sources in $((SECONDS - start))s"

objects=()
for src in "${sources[@]}"; do
    objects+=("$out/obj/${src%.cpp}.o")
done
rm -f "$out/libengine.a"
emar rcs "$out/libengine.a" "${objects[@]}"

em++ "${cxxflags[@]}" "${ldflags[@]}" web/engine-smoke/main.cpp "$out/libengine.a" \
    -o "$out/engine-smoke.js"
echo "web-engine: linked engine-smoke.js in $((SECONDS - start))s"

# The program prints what it checked and a last line of "engine-smoke: ok".
status=0
output=$(node --no-experimental-fetch "$out/engine-smoke.js" 2>&1) || status=$?
printf '%s\n' "$output"
if [[ $status -ne 0 || $(tail -n 1 <<<"$output") != "engine-smoke: ok" ]]; then
    echo "web-engine: the engine misbehaved in the browser build" >&2
    exit 1
fi
echo "web-engine: done in $((SECONDS - start))s"
