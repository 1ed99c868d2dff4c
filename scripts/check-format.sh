#!/usr/bin/env bash
# Checks that every C++ file of the repository is laid out as .clang-format says;
# prints the files that differ and fails when there is one. `scripts/format.sh`
# lays them out.
set -euo pipefail
cd "$(dirname "$0")/.."
differ=()
while IFS= read -r file; do
    if ! clang-format --style=file --dry-run --Werror "$file" >/dev/null 2>&1; then
        differ+=("$file")
    fi
done < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench fuzz -name '*.cpp' -o -name '*.h')
if [ ${#differ[@]} -gt 0 ]; then
    printf 'not laid out as .clang-format says (run scripts/format.sh):\n'
    printf '  %s\n' "${differ[@]}"
    exit 1
fi
echo "every C++ file is laid out as .clang-format says"
