# FF[4] markup in the running program: a record with a label on a black stone, a
# triangle on a white one, a circle, a square, a cross and a dimmed point, stepped
# onto, past and back to, in a UTF-8 locale and in LANG=C; the stone under the
# markup shows in its attribute, and saving keeps the markup as it was read.
source "$(dirname "$0")/harness.sh" "$1"

cp "$SOURCE_DIR/tests/terminal/markup.sgf" "$WORK/markup.sgf"

# Rows 4 to 11 of the 9 x 9 board: 8 down to 1, no comment beside them.
board_rows() { screen | sed -n '4,11p' | sed 's/[[:space:]]*$//'; }
expect_board() {
    local want
    want=$(printf '%s\n' "$@")
    check "the board reads as expected (it reads:
$(board_rows))" [ "$(board_rows)" = "$want" ]
}
_attrs_have() { screen_attrs | grep -qF -- "$1"; }
expect_attrs() { check "the screen shows $2" _attrs_have "$1"; }
_board_plain_attrs() { ! screen_attrs | sed -n '4,11p' | grep -qE $'\e\\[(1|2|7)m'; }

reverse=$'\e[7m'
bold=$'\e[1m'
dim=$'\e[2m'

start_quib markup.sgf
keys '>'
expect_screen_has "Every kind of markup."
marked=("  8│7 · · · · · · · ·│ 8│"
    "  7│· · A · · · . · ·│ 7│"
    "  6│· · · ▲ · · · · ·│ 6│"
    "  5│· · · · ○ · · · ·│ 5│"
    "  4│· · · · · · · · ·│ 4│"
    "  3│· · . · · · ◘ · ·│ 3│"
    "  2│· · · · · · · x ·│ 2│"
    "  1│· · · · · · · · ·│ 1│")
expect_board "${marked[@]}"
expect_attrs "${reverse}A" "the label A reversed on the black stone"
expect_attrs "${bold}▲" "the triangle bright on the white stone"
expect_attrs "${dim}·" "the point A1 dimmed"
keys '>'
expect_screen_has "None."
plain=("  8│· · · · · · · · ·│ 8│"
    "  7│· · ■ · · · . · ·│ 7│"
    "  6│· · · O · · · · ·│ 6│"
    "  5│· · · · O · · · ·│ 5│"
    "  4│· · · · · · · · ·│ 4│"
    "  3│· · . · · · . · ·│ 3│"
    "  2│· · · · · · · · ·│ 2│"
    "  1│· · · · · · · · ·│ 1│")
expect_board "${plain[@]}"
check "no cell is reversed, bright or dim once the markup is wiped" _board_plain_attrs
keys '<'
expect_board "${marked[@]}"
expect_attrs "${reverse}A" "the label A again after stepping back"

# A save gives the markup back as it was read.
keys w
keys -l saved.sgf
keys Enter
for line in "LB[cc:A][ab:7]" "TR[dd]" "CR[ee]" "SQ[gg]" "MA[hh]" "DD[ai]"; do
    check "the saved file has the line $line" grep -qxF -- "$line" "$WORK/saved.sgf"
done
keys q
keys y Enter
check "status 0 after quitting" [ "$(wait_exit)" = 0 ]
end_quib

# Outside UTF-8: the frame in the line-drawing set, which tmux gives back as its
# letters, and the ASCII look-alikes of the glyphs.
LANG_WANTED=C start_quib markup.sgf
keys '>'
expect_board "  8x7 . . . . . . . .x 8x" \
    "  7x. . A . . . . . .x 7x" \
    "  6x. . . ^ . . . . .x 6x" \
    "  5x. . . . @ . . . .x 5x" \
    "  4x. . . . . . . . .x 4x" \
    "  3x. . . . . . [ . .x 3x" \
    "  2x. . . . . . . x .x 2x" \
    "  1x. . . . . . . . .x 1x"
expect_attrs "${reverse}A" "the label A reversed on the black stone"
expect_attrs "${bold}^" "the triangle bright on the white stone"
keys '>'
expect_board "  8x. . . . . . . . .x 8x" \
    "  7x. . # . . . . . .x 7x" \
    "  6x. . . O . . . . .x 6x" \
    "  5x. . . . O . . . .x 5x" \
    "  4x. . . . . . . . .x 4x" \
    "  3x. . . . . . . . .x 3x" \
    "  2x. . . . . . . . .x 2x" \
    "  1x. . . . . . . . .x 1x"
# A screen capture gives the look-alikes too.
keys '<'
keys C-f
keys -l shot.txt
keys Enter
check "the capture shows the look-alikes" grep -qF "  6|. . . ^ . . . . .| 6|" "$WORK/shot.txt"
check "the capture shows the label" grep -qF "  7|. . A . . . . . .| 7|" "$WORK/shot.txt"
keys q
keys y Enter
check "status 0 after quitting" [ "$(wait_exit)" = 0 ]

finish
