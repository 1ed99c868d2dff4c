#!/usr/bin/env bash
# cmake --install into a fresh prefix gives exactly the program and its manual page,
# and the installed program starts and quits in a terminal:
# test_install.sh BUILD_DIR (QUIB_SOURCE_DIR names the source folder).
set -u
build=$(readlink -f "${1:?usage: test_install.sh BUILD_DIR}")
prefix=$(mktemp -d "${TMPDIR:-/tmp}/quib-prefix.XXXXXX")
if ! cmake --install "$build" --prefix "$prefix" > "$prefix.log" 2>&1; then
    echo "FAIL: cmake --install"
    cat "$prefix.log"
    rm -rf "$prefix" "$prefix.log"
    exit 1
fi
rm -f "$prefix.log"

source "$(dirname "$0")/../terminal/harness.sh" "$prefix/bin/quib"
trap 'status=$?; rm -rf "$prefix"; _cleanup $status' EXIT

installed=$(cd "$prefix" && find . ! -type d | sort | tr '\n' ' ')
check "the install holds bin/quib and the page, nothing else (it holds: $installed)" \
    [ "$installed" = "./bin/quib ./share/man/man1/quib.1 " ]
check "bin/quib is executable" [ -x "$prefix/bin/quib" ]
check "the installed page is doc/quib.1" cmp -s "$prefix/share/man/man1/quib.1" "$SOURCE_DIR/doc/quib.1"

# The installed program, not the one in the build folder, runs in the terminal.
start_quib
expect_screen_has "(? for help)"
keys q
expect_row 24 " Quit (y/N)?"
keys y Enter
check "status 0 after q y" [ "$(wait_exit)" = 0 ]
expect_screen_has "Thank you for using quib"
end_quib
finish
