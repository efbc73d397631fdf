#!/usr/bin/env bash
# Installs what is missing, builds the release program and starts the game in a window.
# Arguments go to the game, for example `./scripts/play.sh --lang Korean`.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && " $* " != *" --headless "* ]]; then
    echo "play.sh: no display to open a window on (DISPLAY is not set)." >&2
    echo "  Run it from a desktop session, or drive the game without one:" >&2
    echo "  ./scripts/play.sh --headless --data-dir /tmp/tilerise" >&2
    exit 1
fi

./scripts/deps.sh
cmake --preset release
# Everything, not just the program: the game reads the assets the build generates.
cmake --build --preset release --parallel "${JOBS:-$(nproc)}"
exec build/release/tilerise "$@"
