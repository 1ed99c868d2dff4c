#!/usr/bin/env bash
# cpack builds the Debian package, which holds the program, the compressed manual
# page, the copyright file and the bash completion, and names ncursesw among its
# dependencies:
# test_package.sh BUILD_DIR SOURCE_DIR
set -u
build=$(readlink -f "${1:?usage: test_package.sh BUILD_DIR SOURCE_DIR}")
source_dir=$(readlink -f "${2:?usage: test_package.sh BUILD_DIR SOURCE_DIR}")
for tool in cpack dpkg-deb; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/quib-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
check() {
    local what=$1
    shift
    if ! "$@"; then
        echo "FAIL: $what"
        failed=1
    fi
}

# The packages and CPack's own files go into the work folder, not the build folder.
if ! cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" > "$work/cpack.log" 2>&1; then
    echo "FAIL: cpack -G DEB"
    cat "$work/cpack.log"
    exit 1
fi
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: not one package: ${debs[*]}"; exit 1; }
deb=${debs[0]}

dpkg-deb -c "$deb" > "$work/contents"
files=$(awk '$1 !~ /^d/ { print $6 }' "$work/contents" | sort | tr '\n' ' ')
check "the package holds the program, the page, the copyright file and the completion (it holds: $files)" \
    [ "$files" = "./usr/bin/quib ./usr/share/bash-completion/completions/quib ./usr/share/doc/quib/copyright ./usr/share/man/man1/quib.1.gz " ]
check "the program is root's and executable" \
    grep -Eq '^-rwxr-xr-x root/root .* \./usr/bin/quib$' "$work/contents"
depends=$(dpkg-deb -f "$deb" Depends)
check "the dependencies name ncursesw (they are: $depends)" grep -Eq '(^|, )libncursesw6( |,|$)' <<< "$depends"
check "the package is quib" [ "$(dpkg-deb -f "$deb" Package)" = quib ]

dpkg-deb -x "$deb" "$work/root"
check "the packaged page is doc/quib.1" \
    cmp -s <(gzip -dc "$work/root/usr/share/man/man1/quib.1.gz") "$source_dir/doc/quib.1"
check "the packaged copyright file is doc/copyright" \
    cmp -s "$work/root/usr/share/doc/quib/copyright" "$source_dir/doc/copyright"
check "the packaged completion is doc/quib.bash-completion" \
    cmp -s "$work/root/usr/share/bash-completion/completions/quib" "$source_dir/doc/quib.bash-completion"
check "the completion is no program (mode 644)" \
    grep -Eq '^-rw-r--r-- root/root .* \./usr/share/bash-completion/completions/quib$' "$work/contents"
# Loaded as bash-completion loads it, it completes the options of quib.
options=$(bash -c 'source "$1"; COMP_WORDS=(quib --v); COMP_CWORD=1; _quib; echo "${COMPREPLY[*]}"' \
    _ "$work/root/usr/share/bash-completion/completions/quib")
check "the packaged completion completes --v to --version (it gave '$options')" [ "$options" = --version ]
# The packaged (stripped) program loads and runs: without a terminal it says so.
status=0
"$work/root/usr/bin/quib" < /dev/null > /dev/null 2> "$work/stderr" || status=$?
check "the packaged quib runs and refuses a non-terminal with status 1 (status $status)" [ "$status" -eq 1 ]
check "the packaged quib says it needs a terminal" grep -q "needs a terminal" "$work/stderr"

if [ "$failed" -ne 0 ]; then
    echo "--- dpkg-deb -c ---"
    cat "$work/contents"
    exit 1
fi
echo "ok test_package: $(basename "$deb")"
