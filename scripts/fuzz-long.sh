#!/usr/bin/env bash
# Builds the libFuzzer programs (the "fuzz" preset, clang) and runs each over its committed
# seed corpus and dictionary (tests/fuzz). New inputs go to build/fuzz/corpus/NAME, never into
# the committed corpus; a finding stops that fuzzer and leaves its input in build/fuzz/findings.
#   scripts/fuzz-long.sh              every fuzzer for an hour (FUZZ_SECONDS=N for N seconds)
#   scripts/fuzz-long.sh --runs N     every fuzzer for N inputs
#   scripts/fuzz-long.sh --brief      the test command's pass: replay the corpus, 2000 inputs
#   scripts/fuzz-long.sh ... NAME...  only those fuzzers (driver, settings, image, ...)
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
jobs=${JOBS:-$(nproc)}
cmake --preset fuzz >/dev/null && cmake --build --preset fuzz --parallel "$jobs" || exit 1

names=("$@")
if [[ ${#names[@]} -eq 0 ]]; then
    for program in build/fuzz/fuzz_*; do names+=("${program#build/fuzz/fuzz_}"); done
fi

failed=()
for name in "${names[@]}"; do
    seeds=tests/fuzz/corpus/$name
    work=build/fuzz/corpus/$name
    findings=build/fuzz/findings/$name
    mkdir -p "$work" "$findings"
    echo "==> fuzz $name"
    # Leaks are the sanitizer build's business; a fuzzer that boots the game keeps it alive.
    if ASAN_OPTIONS=detect_leaks=0 "build/fuzz/fuzz_$name" "${limit[@]}" \
        -dict="tests/fuzz/$name.dict" -timeout=30 -rss_limit_mb=4096 \
        -artifact_prefix="$findings/" -print_final_stats=1 "$work" "$seeds" \
        2>"build/fuzz/$name.log"; then
        grep -E '^stat::number_of_executed_units' "build/fuzz/$name.log" | sed "s/^/$name: /"
    else
        tail -40 "build/fuzz/$name.log" >&2
        failed+=("$name")
    fi
done

if [[ ${#failed[@]} -gt 0 ]]; then
    echo "fuzz: findings in ${failed[*]} (inputs in build/fuzz/findings)" >&2
    exit 1
fi
echo "fuzz: ${#names[@]} fuzzers ran without a finding"
