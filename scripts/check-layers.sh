#!/usr/bin/env bash
# Checks that includes between the folders of src/ run one way, down the layers:
# check-layers.sh [ROOT], ROOT being the repository (this script's by default).
#
# The layers are the quib_layer calls of ROOT/CMakeLists.txt, one line each:
# `quib_layer(tree DEPENDS board)`. A folder may include the folders it depends on and
# the folders below them, never one above it or beside it. An include is judged by
# the file it reaches, whatever its form: "../console/keys.h" relative to the file,
# "console/keys.h" from src/, or a bare "keys.h" or <keys.h> that only another folder
# holds. The files directly in src/ (main.cpp) are the program and may include any
# folder. Prints every include that goes up or sideways and fails when there is one;
# the build runs this before it compiles a library.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root/src"

declare -A depends=()
while IFS= read -r line; do
    if [[ $line =~ ^[[:space:]]*quib_layer\([[:space:]]*([a-z_]+)([[:space:]]+DEPENDS(([[:space:]]+[a-z_]+)*))?[[:space:]]*\) ]]; then
        depends[${BASH_REMATCH[1]}]=${BASH_REMATCH[3]}
    else
        echo "write each quib_layer call on one line, as quib_layer(name DEPENDS lower ...): $line"
        exit 1
    fi
done < <(grep -E '^[[:space:]]*quib_layer\(' "$root/CMakeLists.txt" || true)

# below[f]: the folders that f may include, the ones it depends on and theirs.
declare -A below=()
closure() {
    local folder=$1 seen=" $2 $1 " dep lower
    [ -n "${below[$folder]+x}" ] && return
    local all=""
    for dep in ${depends[$folder]}; do
        if [ -z "${depends[$dep]+x}" ]; then
            echo "quib_layer($folder) depends on $dep, which is no layer"
            exit 1
        fi
        if [[ $seen == *" $dep "* ]]; then
            echo "the layers run in a circle through $folder and $dep"
            exit 1
        fi
        closure "$dep" "$2 $folder"
        for lower in $dep ${below[$dep]}; do
            [[ " $all " == *" $lower "* ]] || all+=" $lower"
        done
    done
    below[$folder]=${all# }
}
for folder in "${!depends[@]}"; do closure "$folder" ""; done

for dir in */; do
    dir=${dir%/}
    if [ -z "${depends[$dir]+x}" ]; then
        echo "src/$dir has no quib_layer call in CMakeLists.txt"
        exit 1
    fi
done

# Sets norm to the path with its "." and ".." folded away, or to nothing when the path
# leaves src/. (Globals in place of subshells: this runs on every build.)
normalise() {
    local IFS=/ part out=()
    norm=""
    for part in $1; do
        case $part in
            "" | .) ;;
            ..)
                [ ${#out[@]} -eq 0 ] && return
                unset 'out[-1]'
                ;;
            *) out+=("$part") ;;
        esac
    done
    norm="${out[*]}"
}

# Sets to to the folder that the include of path in file reaches: "-" for a file
# outside src/, nothing for a file of no folder (a system header).
reached() {
    local file=$1 path=$2 quoted=$3 dir=.
    to=""
    [[ $file == */* ]] && dir=${file%/*}
    if [ "$quoted" = 1 ] && [ -e "$dir/$path" ]; then
        normalise "$dir/$path"
        to=${norm%%/*}
        [ -z "$norm" ] && to="-"
        return 0
    fi
    normalise "$path"
    if [[ $norm == */* ]] && [ -e "$norm" ]; then
        to=${norm%%/*}
        return 0
    fi
    for dir in */; do
        if [ -e "$dir$path" ]; then
            to=${dir%/}
            return 0
        fi
    done
}

bad=0
while IFS= read -r line; do
    file=${line%%:*}
    rest=${line#*:}
    rest=${rest#*:}
    [[ $rest =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"\<])([^\"\>]+)[\"\>] ]] || continue
    quoted=0
    [ "${BASH_REMATCH[1]}" = '"' ] && quoted=1
    reached "$file" "${BASH_REMATCH[2]}" "$quoted"
    [ -z "$to" ] && continue
    if [[ $file != */* ]]; then
        from=""
    else
        from=${file%%/*}
    fi
    if [ "$to" = "-" ]; then
        echo "include from outside src/: $line"
        bad=1
    elif [ -n "$from" ] && [ "$to" != "$from" ] && [[ " ${below[$from]} " != *" $to "* ]]; then
        echo "include against the layers ($from may include ${below[$from]:-no folder}): $line"
        bad=1
    fi
done < <(grep -rn --include='*.h' --include='*.cpp' -E '^[[:space:]]*#[[:space:]]*include' . | sed 's|^\./||')
[ "$bad" -eq 0 ] && echo "includes run one way"
exit "$bad"
