# Mail mode as a correspondence player meets it: the game opens at the end of its main
# line, the reply needs no permission, and leaving offers to save into the mail file.
source "$(dirname "$0")/harness.sh" "$1"
printf '(;SZ[9];B[ee];W[cc])\n' > "$WORK/game.sgf"

start_quib -m reply.sgf game.sgf
expect_screen_has "White #2 at 'C7'"
expect_screen_has "> $(printf '\u25a0'): 0 <"  # black to move
keys 9 Space  # the cursor from C7 up and right to D8, Black's reply
expect_screen_has "Black #3 at 'D8'"
keys q y Enter
expect_row 24 " Save (Y/n)?"
keys Enter
check "status 0 after saving" [ "$(wait_exit)" = 0 ]
check "the reply is saved into the mail file" grep -q 'Black\[db\]' "$WORK/reply.sgf"
check "the game file is untouched" [ "$(cat "$WORK/game.sgf")" = "(;SZ[9];B[ee];W[cc])" ]
end_quib

# Leaving without a change, or declining the save, ends with status 1 and saves nothing.
rm -f "$WORK/reply.sgf"
start_quib -m reply.sgf game.sgf
keys q y Enter
check "status 1 without a change" [ "$(wait_exit)" = 1 ]
end_quib
start_quib -m reply.sgf game.sgf
keys 9 Space q y Enter
keys n Enter
check "status 1 when the save is declined" [ "$(wait_exit)" = 1 ]
check "nothing saved" [ ! -e "$WORK/reply.sgf" ]

finish
