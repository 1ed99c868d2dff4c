#!/usr/bin/env bash
# The layer check on a small repository of its own: every form of include that
# reaches a folder above or beside is refused, and the includes down the layers pass.
# test_check_layers.sh SOURCE_DIR
set -u
check="${1:?usage: test_check_layers.sh SOURCE_DIR}/scripts/check-layers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# low < mid < left, right (side by side) < top.
make_repository() {
    rm -rf "$work/repo"
    mkdir -p "$work/repo/src"/{low,mid,left,right,top}
    cat >"$work/repo/CMakeLists.txt" <<'CMAKE'
function(quib_layer name)
endfunction()
quib_layer(low)
quib_layer(mid DEPENDS low)
quib_layer(left DEPENDS mid)
quib_layer( right  DEPENDS  mid )
quib_layer(top DEPENDS left right)
CMAKE
    for f in low/a mid/b left/l right/r top/t; do
        echo '#pragma once' >"$work/repo/src/$f.h"
        printf '#include "%s.h"\n#include <string>\n' "${f#*/}" >"$work/repo/src/$f.cpp"
    done
    echo 'int main() {}' >"$work/repo/src/main.cpp"
    echo '#pragma once' >"$work/repo/outside.h"
}

failed=0
# expect FILE INCLUDE pass|fail: the check of the repository with the include added.
expect() {
    local file=$1 include=$2 want=$3 output status got
    make_repository
    echo "#include $include" >>"$work/repo/src/$file"
    output=$(bash "$check" "$work/repo" 2>&1)
    status=$?
    got=pass
    [ "$status" -ne 0 ] && got=fail
    if [ "$got" != "$want" ]; then
        echo "FAIL: $file with #include $include: wanted $want, got $got: $output"
        failed=1
    elif [ "$want" = fail ] && [[ $output != *"$file:"*"$include"* ]]; then
        echo "FAIL: $file with #include $include: the refusal does not name it: $output"
        failed=1
    fi
}

expect mid/b.cpp '"../low/a.h"' pass
expect top/t.cpp '"../low/a.h"' pass      # through the layers between
expect top/t.h '"../right/r.h"' pass
expect main.cpp '"top/t.h"' pass          # the program includes any folder
expect mid/b.cpp '"./b.h"' pass
expect mid/b.cpp '"../top/t.h"' fail      # up, relative to the file
expect mid/b.cpp '"top/t.h"' fail         # up, from src/
expect mid/b.h '"t.h"' fail               # up, by a name only that folder holds
expect mid/b.cpp '<top/t.h>' fail
expect mid/b.cpp '"../low/../top/t.h"' fail
expect left/l.cpp '"../right/r.h"' fail   # beside
expect low/a.cpp '"../mid/b.h"' fail
expect mid/b.cpp '"../../outside.h"' fail

# expect_layers_refused WHAT: the check of a repository whose layers are wrong fails.
expect_layers_refused() {
    local what=$1
    if output=$(bash "$check" "$work/repo" 2>&1); then
        echo "FAIL: $what passed: $output"
        failed=1
    fi
}
make_repository
mkdir "$work/repo/src/engine"
echo '#include "../top/t.h"' >"$work/repo/src/engine/e.cpp"
expect_layers_refused "a folder without a quib_layer call"
make_repository
echo 'quib_layer(low DEPENDS top)' >>"$work/repo/CMakeLists.txt"
expect_layers_refused "layers in a circle"
make_repository
printf 'quib_layer(top\n  DEPENDS left)\n' >>"$work/repo/CMakeLists.txt"
expect_layers_refused "a quib_layer call over two lines"
make_repository
echo 'quib_layer(mid DEPENDS nowhere)' >>"$work/repo/CMakeLists.txt"
expect_layers_refused "a layer on a folder that is no layer"

[ "$failed" -eq 0 ] && echo "ok test_check_layers"
exit "$failed"
