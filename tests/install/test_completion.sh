#!/usr/bin/env bash
# The bash completion of doc/quib.bash-completion: the options where a word begins
# with "-", else the records (*.sgf in any case) and folders; the word after -m is
# a file, and after "--" every word is: test_completion.sh SOURCE_DIR
set -u
completion="$(readlink -f "${1:?usage: test_completion.sh SOURCE_DIR}")/doc/quib.bash-completion"
work=$(mktemp -d "${TMPDIR:-/tmp}/quib-completion.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir sub
touch a.sgf B.SGF notes.txt -- -x.sgf "with space.sgf" sub/c.sgf sub/d.txt
failed=0

# The completions of the last word of a command line, sorted, one line.
completions() {
    bash -c 'source "$1"; shift
             COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMPREPLY=()
             _quib; printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$@" | LC_ALL=C sort | paste -sd '|'
}

records='-x.sgf|B.SGF|a.sgf|sub|with space.sgf'
while IFS='>' read -r words expected; do
    read -ra line <<< "$words"
    # A word written "" is the empty word being completed.
    for i in "${!line[@]}"; do [ "${line[i]}" = '""' ] && line[i]=''; done
    got=$(completions "${line[@]}")
    if [ "$got" != "$expected" ]; then
        echo "FAIL: '$words' completes to '$got', not '$expected'"
        failed=1
    fi
done <<CASES
quib "">$records
quib ->--|--help|--version|-V|-h|-m|-s
quib --h>--help
quib -s a.sgf -V>-V
quib -- ->-x.sgf
quib -- a.sgf "">$records
quib -m "">$records
quib -m ->-x.sgf
quib -m - ->--|--help|--version|-V|-h|-m|-s
quib b>
quib B>B.SGF
quib w>with space.sgf
quib sub/>sub/c.sgf
quib notes>
CASES

[ "$failed" -eq 0 ] && echo "ok test_completion"
exit "$failed"
