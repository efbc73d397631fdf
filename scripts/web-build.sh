#!/usr/bin/env bash
# Builds the browser build (the "web" preset): the site in build/web/site and the Node driver
# build/web/tilerise.js. The C libraries are compiled once into the cache
# (TILERISE_WEB_CACHE, default $XDG_CACHE_HOME/tilerise-web).
#   scripts/web-build.sh        then scripts/web-serve.sh to play it on loopback
#   JOBS=N                      parallel jobs (default: all cores)
#   WEB_BUILD=DIR               another build folder than build/web
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
jobs=${JOBS:-$(nproc)}
export JOBS=$jobs
dir=${WEB_BUILD:-build/web}
cmake --preset web -B "$dir"
cmake --build "$dir" --parallel "$jobs"
echo "web-build: the site is in $dir/site (scripts/web-serve.sh serves build/web/site)"
