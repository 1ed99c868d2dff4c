# Replaying a real game with Forward, the arrow keys and the jump: the move line, the
# prisoners and the captured points at known moves. In this game white's move 30 at
# Q18 takes the black stone at Q17, and black's move 95 at P15 the white one at O14.
source "$(dirname "$0")/harness.sh" "$1"
export LC_ALL=C.UTF-8  # the screen is read character by character

GAME=shusaku-gennan.sgf
cp "$SOURCE_DIR/examples/$GAME" "$WORK/"

# Row 24: the move line from column 2, the status line from column 47.
status_row() { printf ' %-45s%s' "$1" "$2"; }
# The character shown at a screen column and row.
cell() { local l; l=$(row "$2"); printf '%s' "${l:$(($1 - 1)):1}"; }
# The 19 rows of the board with their frame and coordinates.
board_area() { screen | sed -n '3,21p' | while IFS= read -r l; do printf '%s\n' "${l:0:45}"; done; }
# Steps n nodes forward, with ">" and the Right arrow in turn.
forward() {
    local n=$1 k=()
    while [ "$n" -gt 0 ]; do
        if [ $((n % 2)) -eq 0 ]; then k+=('>'); else k+=(Right); fi
        n=$((n - 1))
    done
    keys "${k[@]}"
}

start_quib "$GAME"
expect_row 24 "$(status_row "" "> ■: 0 <      O: 0")"

forward 29
expect_row 24 "$(status_row "Black #29 at 'S17'" "  ■: 0      > O: 0 <")"
check "Q17 holds a black stone" [ "$(cell 35 5)" = "■" ]
forward 1
expect_row 24 "$(status_row "White #30 at 'Q18'" "> ■: 1 <      O: 0")"
check "Q17 is empty after the capture" [ "$(cell 35 5)" = "·" ]
check "Q18 holds the white stone" [ "$(cell 35 4)" = "O" ]

forward 64
expect_row 24 "$(status_row "White #94 at 'O13'" "> ■: 1 <      O: 0")"
check "O14 holds a white stone" [ "$(cell 33 8)" = "O" ]
forward 1
expect_row 24 "$(status_row "Black #95 at 'P15'" "  ■: 1      > O: 1 <")"
check "O14 is empty after the capture" [ "$(cell 33 8)" = "·" ]
stepped=$(board_area)

# Back rebuilds the position from the root: the white stone stands again.
keys Left
expect_row 24 "$(status_row "White #94 at 'O13'" "> ■: 1 <      O: 0")"
check "O14 holds the white stone again" [ "$(cell 33 8)" = "O" ]
keys '<'
expect_row 24 "$(status_row "Black #93 at 'L7'" "  ■: 1      > O: 0 <")"

# The jump to node 95 (the root is node 0) shows what the steps showed.
keys g
expect_row 24 " Move to node # ?"
keys -l 95
keys Enter
expect_row 24 "$(status_row "Black #95 at 'P15'" "  ■: 1      > O: 1 <")"
check "the jump and the steps show the same board" [ "$(board_area)" = "$stepped" ]

# Beginning: the empty board, no prisoners; the root has no move and no handicap, so
# Black is to move.
keys b
expect_row 24 "$(status_row "" "> ■: 0 <      O: 0")"
check "no stone is left on the board" [ "$(board_area | grep -c '[■O]')" = 0 ]

finish
