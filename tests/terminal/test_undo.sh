# Undo and redo in the running program, on a reviewed FF[4] record with game
# information and labels, written as quib writes it: a move made and undone leaves
# the screen as it was, and the file saved then equals the file read byte for byte;
# redone, the change is unsaved again and Quit asks about it.
source "$(dirname "$0")/harness.sh" "$1"

cp "$SOURCE_DIR/tests/terminal/undo_review.sgf" "$WORK/game.sgf"

# The message line: row 24 left of the prisoners display, right trimmed.
_message_is() { [ "$(row 24 | cut -c1-44 | sed 's/[[:space:]]*$//')" = "$1" ]; }
expect_message() { check "the message line reads '$1' (row 24 reads '$(row 24)')" _message_is "$1"; }
_same_screen() { [ "$(screen_attrs)" = "$(cat "$WORK/before.txt")" ]; }

start_quib game.sgf
keys C-z  # nothing changed yet
expect_message " Nothing to undo."
keys a  # the game information, until the next key
expect_screen_has "Black: Kuroda Ren (2d)"
expect_screen_has "Komi: 6.5"
keys q  # closes the view, quits nothing
expect_screen_has "Where should White answer, A or"
keys -l ">"  # to Black's move at E5, with the labels A and B
expect_message " Black #1 at 'E5'"
expect_row 5 "  7│· · A · · · . · ·│ 7│"
expect_row 9 "  3│· · . · · · B · ·│ 3│"
screen_attrs > "$WORK/before.txt"
keys 6 Space  # White at F5
expect_message " Modify tree (y/N)?"
keys y Enter
expect_message " White #2 at 'F5'"
expect_screen_has " Node #4:"
keys C-z
expect_message " Black #1 at 'E5'"
check "after the undo the screen is as before the move" _same_screen
keys w
expect_message " Save name?"
keys -l "saved.sgf"
keys Enter
check "the file saved after the undo equals the file read" \
    cmp "$WORK/saved.sgf" "$SOURCE_DIR/tests/terminal/undo_review.sgf"

keys C-y  # the move again, unsaved
expect_message " White #2 at 'F5'"
keys q
keys y Enter
expect_screen_has " Unsaved changes.  Exit without saving (y/N)?"
keys Enter  # no: the program goes on
keys C-z    # back at the tree saved: Quit asks nothing more
expect_message " Black #1 at 'E5'"
keys q
keys y Enter
check "status 0 after quitting" [ "$(wait_exit)" = 0 ]
check "the file read is left alone" cmp "$WORK/game.sgf" "$SOURCE_DIR/tests/terminal/undo_review.sgf"

finish
