#!/usr/bin/env bash
# Builds the libFuzzer programs (the "fuzz" preset, clang) and runs each over its committed
# seed corpus and dictionary (tests/fuzz). New inputs go to BUILD/corpus/NAME, never into
# the committed corpus; a finding stops that fuzzer and leaves its input in BUILD/findings.
#   scripts/fuzz-long.sh              every fuzzer for an hour (FUZZ_SECONDS=N for N seconds)
#   scripts/fuzz-long.sh --runs N     every fuzzer for N inputs
#   scripts/fuzz-long.sh --brief      the test command's pass: replay the corpus, 2000 inputs
#   scripts/fuzz-long.sh ... NAME...  only those fuzzers (driver, settings, image, ...)
# FUZZ_BUILD=DIR builds in DIR instead of build/fuzz; FUZZ_PARALLEL=N runs up to N fuzzers at
# once (default 1); FUZZ_UNTIL=EPOCH stops every run at that moment (a deadline with --runs);
# JOBS=N caps the build's jobs. Each fuzzer's log is BUILD/NAME.log, and
# the summary gives its inputs, wall time and inputs per second.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

limit=(-max_total_time="${FUZZ_SECONDS:-3600}")
case "${1:-}" in
    --brief) limit=(-runs=2000); shift ;;
    --runs) limit=(-runs="$2"); shift 2 ;;
esac

if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz: clang++ is missing (scripts/deps.sh installs it)" >&2
    exit 1
fi
build=${FUZZ_BUILD:-build/fuzz}
parallel=${FUZZ_PARALLEL:-1}
jobs=${JOBS:-$(nproc)}
cmake --preset fuzz -B "$build" >/dev/null && cmake --build "$build" --target fuzzers \
    --parallel "$jobs" || exit 1

names=("$@")
if [[ ${#names[@]} -eq 0 ]]; then
    for program in "$build"/fuzz_*; do names+=("${program#"$build"/fuzz_}"); done
fi

# One fuzzer; its exit status says whether it ended without a finding.
run() {
    local name=$1
    local seeds=tests/fuzz/corpus/$name work=$build/corpus/$name findings=$build/findings/$name
    local log=$build/$name.log
    mkdir -p "$work" "$findings"
    local start=$SECONDS cap=()
    if [[ -n ${FUZZ_UNTIL:-} ]]; then
        local left=$((FUZZ_UNTIL - $(date +%s)))
        [[ $left -gt 0 ]] || left=1
        cap=(-max_total_time="$left")
    fi
    # Leaks are the sanitizer build's business; a fuzzer that boots the game keeps it alive.
    # The game logs a line or two per input, gigabytes over a long run: the log keeps the
    # last 20 MB, where the statistics and any finding's report are.
    ASAN_OPTIONS=detect_leaks=0 "$build/fuzz_$name" "${limit[@]}" "${cap[@]}" \
        -dict="tests/fuzz/$name.dict" -timeout=30 -rss_limit_mb=4096 \
        -artifact_prefix="$findings/" -print_final_stats=1 "$work" "$seeds" 2>&1 >/dev/null |
        tail -c 20000000 >"$log"
    local status=${PIPESTATUS[0]} seconds=$((SECONDS - start))
    local units
    units=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    [[ $seconds -gt 0 ]] || seconds=1
    echo "$name: ${units:-?} inputs in ${seconds} s (~$(( ${units:-0} / seconds )) /s)"
    if [[ $status -ne 0 ]]; then
        tail -40 "$log" >&2
        return 1
    fi
}

failed=()
declare -A running=()
for name in "${names[@]}"; do
    while [[ ${#running[@]} -ge $parallel ]]; do
        wait -n -p done_pid
        status=$?
        [[ $status -eq 0 ]] || failed+=("${running[$done_pid]}")
        unset "running[$done_pid]"
    done
    echo "==> fuzz $name"
    run "$name" &
    running[$!]=$name
done
for pid in "${!running[@]}"; do
    wait "$pid" || failed+=("${running[$pid]}")
done

if [[ ${#failed[@]} -gt 0 ]]; then
    echo "fuzz: findings in ${failed[*]} (inputs in $build/findings)" >&2
    exit 1
fi
echo "fuzz: ${#names[@]} fuzzers ran without a finding"
