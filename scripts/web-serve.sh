#!/usr/bin/env bash
# Serves the browser build's site (scripts/web-build.sh makes it) on loopback for local play.
#   scripts/web-serve.sh [PORT]     default 8080; open http://127.0.0.1:PORT/
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
site=build/web/site
port=${1:-8080}
if [[ ! -f $site/index.html ]]; then
    echo "web-serve: no site in $site: build it first with scripts/web-build.sh" >&2
    exit 1
fi
echo "web-serve: http://127.0.0.1:$port/ (Ctrl-C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
