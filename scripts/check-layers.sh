#!/usr/bin/env bash
# Checks that includes between the folders of src/ run one way, from the top layer
# down: control, then console, then ui and record, then tree, then board. Prints
# every include that goes up or sideways and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/../src"
declare -A rank=([board]=0 [tree]=1 [record]=2 [ui]=2 [console]=3 [control]=4)
bad=0
while IFS= read -r line; do
    file=${line%%:*}
    from=${file%%/*}
    to=$(sed -E 's|.*#include "\.\./([a-z_]+)/.*|\1|' <<<"$line")
    if [ -z "${rank[$from]+x}" ] || [ -z "${rank[$to]+x}" ]; then
        echo "unknown folder in: $line"
        bad=1
    elif [ "${rank[$to]}" -ge "${rank[$from]}" ]; then
        echo "include against the layers: $line"
        bad=1
    fi
done < <(grep -rn '#include "\.\./' --include='*.h' --include='*.cpp' . | sed 's|^\./||')
[ "$bad" -eq 0 ] && echo "includes run one way"
exit "$bad"
