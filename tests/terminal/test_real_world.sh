# A record as other programs write it, in the running program: FF[4] with game
# information, labels, marks and a pass. After a move and "w" the saved file still
# holds all of it, with the new move; a file of two games shows which one is shown.
source "$(dirname "$0")/harness.sh" "$1"

cp "$SOURCE_DIR/tests/terminal/real_world.sgf" "$WORK/game.sgf"

# The message line: row 24 left of the prisoners display, right trimmed.
_message_is() { [ "$(row 24 | cut -c1-44 | sed 's/[[:space:]]*$//')" = "$1" ]; }
expect_message() { check "the message line reads '$1' (row 24 reads '$(row 24)')" _message_is "$1"; }

start_quib game.sgf
keys e  # to the end: White's pass
expect_message " White #4 pass"
expect_screen_has "White passes."
keys 4 Space  # Black left of the stone at Q3
expect_message " Modify tree (y/N)?"
keys y Enter
expect_message " Black #5 at 'P3'"
keys w
expect_message " Save name?"
keys -l "saved.sgf"
keys Enter
keys q
keys y Enter
check "status 0 after quitting" [ "$(wait_exit)" = 0 ]
end_quib

saved="$WORK/saved.sgf"
for line in "FF[4]" "CA[UTF-8]" "AP[quib-tests:1]" "ST[2]" "RU[Japanese]" "KM[6.50]" "HA[0]" \
    "PW[Shiraishi Aya]" "PB[Kuroda Ren]" "WR[3d]" "BR[2d]" "DT[2024-05-01]" "EV[Club league]" \
    "RE[W+R]" 'GC[Round 3 \[board 2\]; reviewed]' "LB[dd:A][pp:B]" "TR[dp]" "CR[pd]" "SQ[qc]" \
    "MA[cc]" "W[]" "B[oq]"; do
    check "the saved file has the line $line" grep -qxF -- "$line" "$saved"
done
# The whole file: each node's own properties as quib writes them (an FF[4] record:
# FF[4]'s identifiers), then the others in the order read.
printf '%s\n' "(" ";" "GM[1]" "VW[]" "SZ[19]" "FF[4]" "CA[UTF-8]" "AP[quib-tests:1]" "ST[2]" \
    "RU[Japanese]" "KM[6.50]" "HA[0]" "PW[Shiraishi Aya]" "PB[Kuroda Ren]" "WR[3d]" "BR[2d]" \
    "DT[2024-05-01]" "EV[Club league]" "RE[W+R]" 'GC[Round 3 \[board 2\]; reviewed]' \
    ";" "C[An opening move.]" "B[pd]" "LB[dd:A][pp:B]" "TR[dp]" \
    ";" "W[dd]" "CR[pd]" "SQ[qc]" "MA[cc]" ";" "B[pq]" \
    ";" "C[White passes.]" "W[]" ";" "B[oq]" ")" > "$WORK/expected.sgf"
check "the saved file is written byte for byte" cmp "$saved" "$WORK/expected.sgf"
check "the file read is left alone" cmp "$WORK/game.sgf" "$SOURCE_DIR/tests/terminal/real_world.sgf"

_file_row_has() { row 1 | sed 's/[[:space:]]*$//' | grep -qF -- "$1"; }

# Two games in one file: "f" goes to the second, and the file name row says so.
printf '(;C[first])\n(;C[second])\n' > "$WORK/two.sgf"
start_quib two.sgf
check "row 1 names the first game (it reads '$(row 1)')" _file_row_has "two.sgf  game 1 of 2"
keys f
expect_screen_has "second"
check "row 1 names the second game (it reads '$(row 1)')" _file_row_has "two.sgf  game 2 of 2"
keys q
keys y Enter
check "status 0 after quitting" [ "$(wait_exit)" = 0 ]

finish
