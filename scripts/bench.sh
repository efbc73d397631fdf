#!/usr/bin/env bash
# The benchmark suite: builds the release configuration, runs every benchmark a few times
# (the GL ones under the software renderer, once with all its threads and once with four) and
# prints one table: figure, budget, median, verdict (tests/bench/budgets.tsv lists them).
# Noise never fails it unless asked to.
#   scripts/bench.sh            run and print the table
#   scripts/bench.sh --strict   also exit non-zero when a median is over its budget
#   REPS=N                      repetitions of each benchmark (default 5)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

strict=()
[[ "${1:-}" == "--strict" ]] && strict=(--strict)
reps=${REPS:-5}
out=build/bench
mkdir -p "$out"

./scripts/deps.sh >/dev/null
cmake --preset release >/dev/null
cmake --build --preset release --target benchmarks gl_benchmarks tilerise >/dev/null

common=(--benchmark_format=console --benchmark_repetitions="$reps"
        --benchmark_report_aggregates_only=true --benchmark_min_time=0.1)

echo "bench: the engine and game benchmarks ($reps repetitions each)"
build/release/benchmarks "${common[@]}" --benchmark_out="$out/cpu.json" \
    --benchmark_out_format=json >/dev/null

# The GL programs need a display; without one they get a virtual screen of their own.
display=()
[[ -n "${DISPLAY:-}" ]] || display=(xvfb-run -a -s "-screen 0 1280x2048x24")
echo "bench: the drawn frame and the program's memory (software renderer, all threads)"
"${display[@]}" build/release/gl_benchmarks "${common[@]}" --benchmark_repetitions=3 \
    --benchmark_out="$out/gl.json" --benchmark_out_format=json >/dev/null
echo "bench: the drawn frame with four renderer threads"
LP_NUM_THREADS=4 "${display[@]}" build/release/gl_benchmarks "${common[@]}" \
    --benchmark_filter='BM_GameScene(Frame|TileMoving|Redraw)' --benchmark_out="$out/gl4.json" \
    --benchmark_out_format=json >/dev/null

python3 scripts/bench-report.py tests/bench/budgets.tsv "$out" "${strict[@]}"
