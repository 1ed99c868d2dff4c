# The everyday keys in the running program: a prompt's answer edited with the arrows,
# Home, End, Delete and Backspace, the text search and its repetition, and a move
# number at the jump prompt.
source "$(dirname "$0")/harness.sh" "$1"

_message_is() { [ "$(row 24 | cut -c2-45 | sed 's/[[:space:]]*$//')" = "$1" ]; }
expect_message() { check "the message line reads '$1' (row 24 reads '$(row 24)')" _message_is "$1"; }
_row_has_node() { row 16 | grep -qF -- "Node #$1:"; }

# A reviewed line: a note without a move after the second move, comments on moves.
printf '%s\n' '(;SZ[9]C[Start.];B[cc];W[gg];C[A note.];B[cg]C[The Joseki ends.];W[gc];B[ee]C[joseki again])' \
    > "$WORK/review.sgf"
start_quib review.sgf

# "gam.sgf", then Left four times and "e": "game.sgf"; Up, Page Up and F1 type
# nothing; Home, Delete and "G" make "Game.sgf"; End, Backspace four times and ".txt"
# make "Game.txt".
keys w
keys g a m . s g f
keys Left Left Left Left
keys e
expect_message "Save name? game.sgf"
keys Up PageUp F1
expect_message "Save name? game.sgf"
keys Home DC G
expect_message "Save name? Game.sgf"
keys End BSpace BSpace BSpace BSpace . t x t
expect_message "Save name? Game.txt"
keys Enter
check "the record is saved under the edited name" [ -s "$WORK/Game.txt" ]
check "and under no other" [ ! -e "$WORK/game.sgf" ] && [ ! -e "$WORK/Game.sgf" ]

# The search: the comment that mentions joseki, without case, then the next, then
# past the end back to the first; a text that no node holds is said.
keys /
expect_message "Find:"
keys j o s e k i Enter
expect_screen_has "The Joseki ends."
keys '\'
expect_screen_has "joseki again"
keys '\'
expect_screen_has "The Joseki ends."
expect_message "Found past the end, from the start: joseki"
keys / t e s u j i Enter
expect_message "Not found: tesuji"

# Move 3 is node 4: the note before it has no move.
keys g m 3 Enter
expect_message "Black #3 at 'C3'"
check "node 4 is shown" _row_has_node 4
keys q
keys y Enter
check "status 0 after quitting" [ "$(wait_exit)" = 0 ]

finish
