# The game information key in the real program: "a" shows the root's information
# in the comment window, "k" scrolls it, the next key brings the comment back and
# does nothing else; Home and End go to the beginning and the end; a record without
# information says so; looking changes nothing that a save writes.
source "$(dirname "$0")/harness.sh" "$1"

cp "$SOURCE_DIR/tests/support/game_info.sgf" "$WORK/game.sgf"

# The comment window: row N right of the board's frame and row number (the text of
# the window and its marker, without the blanks around them); the frame is drawn
# with "x" of the line-drawing set outside UTF-8. Then the node line.
_window() {
    row "$1" | sed 's/^.*\(│\|x\)[ 0-9][0-9]\(│\|x\)//; s/^[[:space:]]*//; s/[[:space:]]*$//'
}
_window_is() { [ "$(_window "$1")" = "$2" ]; }
expect_window() { check "window row $1 reads '$2' (it reads '$(_window "$1")')" _window_is "$1" "$2"; }
_node_is() { [ "$(row 16 | sed 's/[[:space:]]*$//' | sed 's/^.*Node/Node/')" = "$1" ]; }
expect_node() { check "the node line reads '$1' (row 16 reads '$(row 16)')" _node_is "$1"; }
_screen_lacks() { ! screen | grep -qF -- "$1"; }

start_quib game.sgf
expect_window 3 "The root's own comment."
keys a
expect_window 3 "Black: 本因坊秀策 (4d)"
expect_window 4 "White: Inoue Gennan Inseki (8d)"
expect_window 5 "Result: B+2"
expect_window 6 "Komi: 0"
expect_window 12 "Time: 3600, 3x60 byo-yomi"
expect_window 14 "+game"  # the marker: more lines follow
keys k
expect_window 3 "-game"
expect_window 7 "Copyright: Written for the tests"
expect_window 8 "of quib, free to copy"
keys '>'  # ends the view and does not step
expect_window 3 "The root's own comment."
check "no information is left on the screen" _screen_lacks "Copyright:"
expect_node "Node #0: The ear-reddening game"
keys '>'
expect_node "Node #1:"
keys End
expect_node "Node #3:"
check "End shows the last move" _screen_has "Black #3 at 'Q3'"
keys a
expect_window 3 "Black: 本因坊秀策 (4d)"  # the root's, from the last node
keys q  # ends the view: no Quit question
expect_window 3 ""
check "q closing the view asks nothing" _screen_lacks "Quit (y/N)?"
keys Home
expect_node "Node #0: The ear-reddening game"
expect_window 3 "The root's own comment."
keys w
keys -l "viewed.sgf"
keys Enter
keys q
keys y Enter  # no unsaved changes: Quit asks nothing more
check "status 0 after quitting" [ "$(wait_exit)" = 0 ]
end_quib
check "the file read is left alone" cmp "$WORK/game.sgf" "$SOURCE_DIR/tests/support/game_info.sgf"

# The same record saved without the keys of this test: the same bytes.
start_quib game.sgf
keys w
keys -l "plain.sgf"
keys Enter
keys q
keys y Enter
check "status 0 after quitting" [ "$(wait_exit)" = 0 ]
end_quib
check "a save after looking equals a save without" cmp "$WORK/viewed.sgf" "$WORK/plain.sgf"

# A record without game information; ESC ends the view and does not quit.
printf '(;SZ[9]C[Only a comment.];B[aa])\n' > "$WORK/plain_record.sgf"
start_quib plain_record.sgf
keys a
expect_window 3 "No game information is recorded."
keys Escape
expect_window 3 "Only a comment."
check "ESC closing the view does not quit" [ ! -f "$WORK/status" ]
keys q
keys y Enter
check "status 0 after quitting" [ "$(wait_exit)" = 0 ]
end_quib

# A field edited: Down marks the fields from Black on, Enter asks for the marked one
# with its value given, and the list comes back with the value typed.
start_quib game.sgf
keys a
keys Down Down Down Down Down Down  # the sixth field: Komi
expect_window 8 "Komi: 0"
keys Enter
keys y Enter  # Modify tree
_prompt_is() { [ "$(row 24 | sed 's/[[:space:]]*$//')" = "$1" ]; }
check "the prompt gives the old value (row 24 reads '$(row 24)')" _prompt_is " Komi: 0"
keys BSpace
keys -l "6.5"
keys Enter
expect_window 8 "Komi: 6.5"
expect_window 3 "Black: 本因坊秀策"
keys '>'  # leaves the view
expect_window 3 "The root's own comment."
keys w
keys -l "edited.sgf"
keys Enter
keys q
keys y Enter
check "status 0 after quitting" [ "$(wait_exit)" = 0 ]
end_quib
check "the save holds the komi typed" grep -q 'KM\[6.5\]' "$WORK/edited.sgf"

# Outside UTF-8 the texts show byte by byte, as comments do.
LANG_WANTED=C start_quib game.sgf
keys a
expect_window 4 "White: Inoue Gennan Inseki (8d)"
keys x
expect_window 3 "The root's own comment."
keys q
keys y Enter
check "status 0 after quitting" [ "$(wait_exit)" = 0 ]

finish
