#!/usr/bin/env bash
# The browser build's driver (tilerise.js under Node) against the native one: the same seed,
# clock and commands must give the same answers, line for line, so the two builds cannot
# drift apart (random draws, board rules, store, text).
#   scripts/web-driver-check.sh [NATIVE-TILERISE] [WEB-TILERISE-JS]
#   defaults: build/release/tilerise and build/web/tilerise.js
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
native=${1:-build/release/tilerise}
web=${2:-build/web/tilerise.js}
session=web/tests/driver-session.txt
for program in "$native" "$web"; do
    if [[ ! -f $program ]]; then
        echo "web-driver: $program is missing (build the release and web presets first)" >&2
        exit 1
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
options=(--headless --seed 20261223 --clock 2026-12-23T10:30:00 --lang English)
"$native" "${options[@]}" --data-dir "$work/native" <"$session" >"$work/native.out" 2>"$work/native.err"
node "$web" "${options[@]}" --data-dir "$work/web" <"$session" >"$work/web.out" 2>"$work/web.err"

commands=$(grep -c . "$session")
for side in native web; do
    answers=$(wc -l <"$work/$side.out")
    if [[ $answers -ne $commands ]]; then
        echo "web-driver: the $side driver answered $answers of $commands commands; its log:" >&2
        tail -n 20 "$work/$side.err" >&2
        exit 1
    fi
done
# The device's identifier is random on every fresh install, whatever the seed.
for side in native web; do
    sed -E 's/"userId":"local-[0-9a-f]+"/"userId":"local-*"/g' "$work/$side.out" >"$work/$side.cmp"
done
if ! diff -u "$work/native.cmp" "$work/web.cmp" >"$work/diff"; then
    echo "web-driver: the browser build's driver answered differently from the native one:" >&2
    head -n 40 "$work/diff" >&2
    exit 1
fi
# A session in which nothing happened would compare equal too.
if ! grep -q '"scene":"game"' "$work/web.out" || [[ $(grep -o '"grid":[^}]*' "$work/web.out" | sort -u | wc -l) -lt 3 ]]; then
    echo "web-driver: the session never reached a moving board; it checks nothing" >&2
    exit 1
fi
echo "web-driver: $commands answers the same from both builds"
