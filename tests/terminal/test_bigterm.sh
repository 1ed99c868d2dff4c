# The whole terminal at 160 x 50: the comment window, the tree view under the board
# and the game list beside the comment window; a resize to 80 x 25 gives the screen
# of that size and back again the larger one.
source "$(dirname "$0")/harness.sh" "$1"
cp "$SOURCE_DIR/tests/terminal/variations.sgf" "$WORK/"
{
    cat "$SOURCE_DIR/tests/terminal/variations.sgf"
    echo "(;GM[1]SZ[9]PB[Cy]PW[Di]RE[W+3.5]DT[2021-05-06];B[ee])"
} > "$WORK/games.sgf"

trimmed() { screen | sed -n "${1}p" | sed 's/[[:space:]]*$//'; }
# Row r from column c on, counted in characters.
from_column() { trimmed "$1" | LC_ALL=C.UTF-8 sed -E "s/^.{$(($2 - 1))}//"; }
_row_from_starts() { [[ "$(from_column "$1" "$2")" == "$3"* ]]; }
expect_row_from() { check "row $1 from column $2 begins '$3' (it reads '$(from_column "$1" "$2")')" _row_from_starts "$@"; }
# The node shown is drawn in reverse video: its SGR code stands in the row's capture.
_reverse_at() { screen_attrs | sed -n "${1}p" | grep -q $'\e\\[7m'"$2"; }

COLS_WANTED=160 ROWS_WANTED=50 start_quib games.sgf
expect_row_from 3 47 "The root of a record with variations.  "
expect_row_from 3 120 "Game 1 of 2"
expect_row_from 4 120 ">1 Ann - Bob"
expect_row_from 5 120 " 2 Cy - Di, W+3.5, 2021-05-06"
expect_row 25 " ·─■┬A─■"
expect_row 26 "    ├B┬A"
expect_row 27 "    │ └B"
expect_row 28 "    └C"
expect_row_from 47 47 "Commands: q><.,eb}{][gkijuwzxv!lm"
check "the root is marked" _reverse_at 25 "·"

keys '>' 'B'
expect_row 25 " ·─■┬B┬A"
expect_row_from 49 2 "White #2 at 'C7'"
check "the node shown is marked" _reverse_at 25 "B"

_tmux resize-window -t "$SESSION" -x 80 -y 25
sleep 0.3; wait_stable
expect_row 1 "    A B C D E F G H J                        games.sgf  game 1 of 2"
expect_row 22 "                                              Commands: q><.,eb}{][gkijuwzxv!lm"
expect_row_from 24 2 "White #2 at 'C7'"
check "no tree view at 80 x 25" [ -z "$(screen | sed -n 25p | tr -d ' ')" ]

_tmux resize-window -t "$SESSION" -x 160 -y 50
sleep 0.3; wait_stable
expect_row 25 " ·─■┬B┬A"
expect_row_from 4 120 ">1 Ann - Bob"
expect_row_from 49 2 "White #2 at 'C7'"

keys f
expect_row_from 5 120 ">2 Cy - Di, W+3.5, 2021-05-06"
keys q y Enter
check "status 0 after the resizes" [ "$(wait_exit)" = 0 ]
finish
