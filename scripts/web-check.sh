#!/usr/bin/env bash
# The test command's browser step: builds the web preset, checks the Node driver against the
# release build's driver (scripts/web-driver-check.sh) and runs the browser tests
# (web/tests, Playwright in Chromium).
#   JOBS=N   parallel jobs (default: all cores)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
start=$SECONDS
./scripts/web-build.sh
echo "web-check: built in $((SECONDS - start))s"
node build/web/engine-smoke.js | tail -n 1 | grep -qx 'engine-smoke: ok' || {
    node build/web/engine-smoke.js
    echo "web-check: the engine misbehaved in the browser build" >&2
    exit 1
}
./scripts/web-driver-check.sh build/release/tilerise build/web/tilerise.js
SITE=build/web/site TILERISE_WEB_NPM=build/web/npm/node_modules node --test web/tests/
echo "web-check: done in $((SECONDS - start))s"
