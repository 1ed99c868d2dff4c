# The help pages with "?", the scoring of a finished 5 x 5 game and the screen
# capture with Ctrl-F, in the real program. In the game a black wall on column C
# faces a white one on column D, and White's last stone at B3 is dead in black's area.
source "$(dirname "$0")/harness.sh" "$1"
export LC_ALL=C.UTF-8  # the screen is read character by character

cp "$SOURCE_DIR/tests/terminal/finished_5x5.sgf" "$WORK/game.sgf"

# The character shown at a screen column and row.
cell() { local l; l=$(row "$2"); printf '%s' "${l:$(($1 - 1)):1}"; }
# Screen row $1 from column $2 on, right trimmed.
row_from() { local l; l=$(row "$1"); printf '%s' "${l:$(($2 - 1))}" | sed 's/[[:space:]]*$//'; }
# The comment window's lines 1, 3 and 5, joined by "|".
window() { printf '%s|%s|%s' "$(row_from 3 47)" "$(row_from 5 47)" "$(row_from 7 47)"; }
expect_window() { check "the comment window reads '$1' (it reads '$(window)')" [ "$(window)" = "$1" ]; }
# The screen right trimmed, one line per row.
trimmed_screen() { screen | sed 's/[[:space:]]*$//'; }

start_quib game.sgf
keys e  # the end of the game: White's stone at B3, the comment, the mark at A5
expect_window "White resigns.||"

# The first help page, any key for the second, any key for the third, any key back
# to the game.
before=$(screen_attrs)
keys '?'
expect_row 2 "                                 QUIB Version 2.1"
expect_row 5 "        q or ESC: Quit quib                   z: Set black stone"
expect_row 6 "        >: Move forward                       x: Set white stone"
expect_row 20 "        u: Scroll the tree window up          f: Forward through files"
expect_row 21 "        w: Write Smart-Go file                Space or 0: Make a move"
expect_row 22 "        Ctrl-F: Save image of screen          Ctrl-L: Refresh display"
expect_row 23 "        Uppercase letters visit variations    12346789: Cursor movement"
expect_row 24 "                     Hit return to return, any key to continue"
keys Space
expect_row 4 "                          Comment Editor Help"
expect_row 10 "           Press ^D or ESC to exit and save your comment"
expect_row 16 "                         Hit any key to return"
keys x
expect_row 4 "                             More Keys"
expect_row 6 "           /: Find a text in the comments and node names"
expect_row 21 "              %: Review the line (again: stop)   =: Next biggest change"
expect_row 23 "                         Hit any key to return"
keys y
check "the screen is as it was after the three pages" [ "$(screen_attrs)" = "$before" ]
keys '?'
keys Enter
check "Return on the first page restores the screen" [ "$(screen_attrs)" = "$before" ]
keys '?'
keys x
keys Enter
check "Return on the second page restores the screen" [ "$(screen_attrs)" = "$before" ]

# Scoring without taking the dead stone off: black's area touches it, so it is neutral.
status=$(row_from 24 47)
keys s
expect_window "Press return to score|space to remove dead stones|q to abort"
keys Enter
expect_window "Black: 0 + 0 = 0|White: 5 + 0 = 5|White wins by 5."
check "A5 is neutral" [ "$(cell 5 3)" = "=" ]
check "E5 is white's" [ "$(cell 13 3)" = "°" ]
keys n Enter
expect_row 24 " Set the result to W+5 (y/N)?"
keys Enter
expect_window "White resigns.||"
check "B3 holds the white stone again" [ "$(cell 7 5)" = "O" ]

# With the dead stone taken off: black's ten points and one prisoner.
keys s
keys Space
check "B3 is empty once the dead stone is taken off" [ "$(cell 7 5)" = "·" ]
keys Enter
expect_window "Black: 10 + 1 = 11|White: 5 + 0 = 5|Black wins by 6."
check "A5 is black's" [ "$(cell 5 3)" = "." ]
check "B3 is black's" [ "$(cell 7 5)" = "." ]
expect_row 24 " Keep comment (Y/n)?"
keys Enter
expect_row 24 " Modify tree (y/N)?"
keys y Enter
expect_row 24 " Set the result to B+6 (y/N)?"
keys y Enter
expect_window "Black: 10 + 1 = 11|White: 5 + 0 = 5|Black wins by 6."
check "B3 holds the white stone again" [ "$(cell 7 5)" = "O" ]
check "the prisoners are as before scoring" [ "$(row_from 24 47)" = "$status" ]
keys w
keys -l scored.sgf
keys Enter
check "the saved record holds the result" grep -qF "Black wins by 6." "$WORK/scored.sgf"
check "the saved record's root holds the result" grep -qF "RE[B+6]" "$WORK/scored.sgf"

# Ctrl-F appends the screen as it was: 25 lines, a blank row as one blank.
shown=$(trimmed_screen)
keys C-f
expect_row 24 " Save screen as?"
keys -l shot.txt
keys Enter
check "one capture is 25 lines" [ "$(wc -l < "$WORK/shot.txt")" = 25 ]
check "the capture holds the screen shown" [ "$(sed 's/[[:space:]]*$//' "$WORK/shot.txt")" = "$shown" ]
check "a blank row is one blank" [ "$(sed -n 25p "$WORK/shot.txt")" = " " ]
keys C-f
keys -l shot.txt
keys Enter
check "a second capture follows the first" [ "$(wc -l < "$WORK/shot.txt")" = 50 ]
check "the first image stays in front" [ "$(head -n 25 "$WORK/shot.txt" | sed 's/[[:space:]]*$//')" = "$shown" ]
keys C-f
keys -l missing/shot.txt
keys Enter
expect_row 24 " Error opening file.  Hit return."
keys Enter
check "nothing is made in a folder that does not exist" [ ! -e "$WORK/missing" ]

keys q
keys y Enter
check "status 0 after quitting" [ "$(wait_exit)" = 0 ]
finish
