# Editing a record in the running program: a move after asking "Modify tree", a mark
# and a name on it, a new variation at the root filled with another first move of
# Black, who moves first at a root without a move,
# a letter and a name there; "w" then writes the tree, byte for byte in the long form.
source "$(dirname "$0")/harness.sh" "$1"

printf '(;SZ[9]C[Edit me])\n' > "$WORK/game.sgf"

# The message line: row 24 left of the prisoners display, right trimmed.
_message_is() { [ "$(row 24 | cut -c1-44 | sed 's/[[:space:]]*$//')" = "$1" ]; }
expect_message() { check "the message line reads '$1' (row 24 reads '$(row 24)')" _message_is "$1"; }

start_quib game.sgf
keys 3 3 Space  # Black at C7
expect_message " Modify tree (y/N)?"
keys y Enter
expect_screen_has "Black #1 at 'C7'"
keys m  # a mark on the move, where the cursor stands
keys n
expect_message " Name:"
keys -l "Main"
keys Enter
expect_screen_has " Node #1: Main"

keys -l "<"
keys v  # a second variation of the root, empty
expect_screen_has "B:"
keys B 6 Space  # Black at D7 goes into the empty variation itself
expect_screen_has "Black #1 at 'D7'"
expect_screen_has " Node #2:"
keys 6 l  # a letter at E7
keys n
keys -l "Second"
keys Enter
expect_screen_has " Node #2: Second"

keys w
expect_message " Save name?"
keys -l "out.sgf"
keys Enter
keys q
keys y Enter  # no unsaved changes after the write: no further question
check "status 0 after quitting" [ "$(wait_exit)" = 0 ]

# The root keeps its comment; its two children are written as two sequences, each
# node's properties from the most recently added.
printf '%s\n' "(" ";" "GaMe[1]" "VieW[]" "SiZe[9]" "Comment[Edit me]" \
    "(" ";" "Name[Main]" "Mark[cc]" "Black[cc]" ")" \
    "(" ";" "Name[Second]" "Letter[ec]" "Black[dc]" ")" \
    ")" > "$WORK/expected.sgf"
check "the edited tree is written byte for byte" cmp "$WORK/out.sgf" "$WORK/expected.sgf"
check "the file read is left alone" [ "$(cat "$WORK/game.sgf")" = "(;SZ[9]C[Edit me])" ]

finish
