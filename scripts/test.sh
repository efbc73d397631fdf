#!/usr/bin/env bash
# The test command: installs what is missing, then builds and tests the release and the
# sanitizer builds (clang's sanitizer build also holds the fuzzers), checks the layout of the
# sources and compiles the engine for the browser. Every step runs (a failed build skips only
# its own tests); the summary at the end names what failed, and the exit status is non-zero
# if anything did.
#   JOBS=N   parallel jobs (default: all cores)
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

jobs=${JOBS:-$(nproc)}
xvfb=(xvfb-run -a -s "-screen 0 1280x2048x24")

summary=()
failed=()

# Runs one named step, timing it and recording how it went.
step() {
    local name=$1 start=$SECONDS status=ok
    shift
    echo
    echo "==> $name"
    "$@" || status=FAILED
    summary+=("$(printf '%-16s %-8s %5ds' "$name" "$status" $((SECONDS - start)))")
    [[ $status == ok ]] || failed+=("$name")
    [[ $status == ok ]]
}

skip() {
    summary+=("$(printf '%-16s %-8s' "$1" skipped)")
}

has_tests() {
    ctest --preset "$1" -N -L "$2" 2>/dev/null | grep -q 'Total Tests: [1-9]'
}

release_tests() {
    ctest --preset release -LE image -j "$jobs" || return
    if has_tests release image; then
        "${xvfb[@]}" ctest --preset release -L image -j "$jobs"
    fi
}

build() {
    cmake --preset "$1" && cmake --build --preset "$1" --parallel "$jobs"
}

if ! step deps ./scripts/deps.sh; then
    echo "test.sh: the Debian packages could not be installed; nothing else can run" >&2
    exit 1
fi
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

step format ./scripts/format-check.sh

if step release-build build release; then
    step release-tests release_tests
else
    skip release-tests
fi

if step asan-build build asan; then
    step asan-tests ctest --preset asan -j "$jobs"
else
    skip asan-tests
fi

# The browser build: the game's site and the Node driver (emcc), the driver against the
# release build's, and the site in Chromium.
step web ./scripts/web-check.sh

# The fuzzers come from the sanitizer build: each replays its corpus and runs briefly.
step fuzz env FUZZ_BUILD=build/asan ./scripts/fuzz-long.sh --brief

echo
echo "==> summary"
printf '%s\n' "${summary[@]}"
if [[ ${#failed[@]} -gt 0 ]]; then
    echo "test.sh: FAILED: ${failed[*]}" >&2
    exit 1
fi
echo "test.sh: all steps passed"
