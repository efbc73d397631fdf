#!/usr/bin/env bash
# Fails when a C++ source is not laid out as .clang-format says, naming each such file.
# Fix them with: clang-format -i FILE...
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# The layout changes between clang-format releases: hold the tree to version 14.
format=$(command -v clang-format-14 || command -v clang-format || true)
if [[ -z "$format" ]]; then
    echo "format-check: clang-format is not installed (./scripts/deps.sh installs it)" >&2
    exit 1
fi
if ! "$format" --version | grep -q 'version 14\.'; then
    echo "format-check: $("$format" --version) is not version 14; its layout may differ" >&2
    exit 1
fi

dirs=()
for dir in src tests tools web; do
    [[ -d $dir ]] && dirs+=("$dir")
done
[[ ${#dirs[@]} -gt 0 ]] || exit 0

mapfile -t files < <(find "${dirs[@]}" -type f \
    \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) | sort)
[[ ${#files[@]} -gt 0 ]] || exit 0

bad=()
for file in "${files[@]}"; do
    "$format" --dry-run -Werror "$file" >/dev/null 2>&1 || bad+=("$file")
done

if [[ ${#bad[@]} -gt 0 ]]; then
    echo "format-check: ${#bad[@]} of ${#files[@]} files differ from .clang-format:" >&2
    printf '  %s\n' "${bad[@]}" >&2
    echo "  fix with: clang-format -i ${bad[*]}" >&2
    exit 1
fi
echo "format-check: ${#files[@]} files laid out as .clang-format says"
