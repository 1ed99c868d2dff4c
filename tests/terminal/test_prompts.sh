# The prompts and the moves between files in the running program: "f" and "r" onto
# files that do not open say why and keep the game shown, a game is saved under a
# name longer than the row, ESC leaves a prompt, and the ESC wait follows ESCDELAY.
source "$(dirname "$0")/harness.sh" "$1"

FIXTURES="$SOURCE_DIR/tests/terminal"

# The message line: row 24 left of the prisoners display, right trimmed.
_message_is() { [ "$(row 24 | cut -c1-44 | sed 's/[[:space:]]*$//')" = "$1" ]; }
expect_message() { check "the message line reads '$1' (row 24 reads '$(row 24)')" _message_is "$1"; }
_row_has() { row "$1" | grep -qF -- "$2"; }
expect_row_has() { check "row $1 shows '$2' (it reads '$(row "$1")')" _row_has "$1" "$2"; }
# The game of the first file is on the screen: its name on row 1, its comment.
expect_first_shown() {
    expect_row_has 1 "first.sgf"
    expect_screen_has "The first file."
}

cp "$FIXTURES/prompts-first.sgf" "$WORK/first.sgf"
cp "$FIXTURES/prompts-third.sgf" "$WORK/third.sgf"
mkdir "$WORK/folder.sgf"

# A name that is not there, a folder, then a file that opens; and back again.
start_quib first.sgf missing.sgf folder.sgf third.sgf
expect_first_shown
keys f
expect_row 24 " File not found: missing.sgf"
expect_first_shown
keys f
expect_row 24 " Cannot read folder.sgf"
expect_first_shown
keys f
expect_row_has 1 "third.sgf"
expect_screen_has "The third file."
keys r
expect_row 24 " Cannot read folder.sgf"
expect_screen_has "The third file."
keys r
expect_row 24 " File not found: missing.sgf"
keys r
expect_first_shown
expect_message ""
keys q
keys y Enter
check "status 0 after quitting" [ "$(wait_exit)" = 0 ]
end_quib

# A file without read permission, for a user whom permissions bind.
if [ "$(id -u)" -ne 0 ]; then
    cp "$FIXTURES/prompts-third.sgf" "$WORK/locked.sgf"
    chmod 000 "$WORK/locked.sgf"
    start_quib first.sgf locked.sgf
    keys f
    expect_row 24 " Cannot read locked.sgf"
    expect_first_shown
    keys Escape
    end_quib
else
    echo "as the superuser every file can be read: the case of a locked file is left out"
fi

# Saving under a name of 100 characters: the row shows its end, the file has it whole
# and holds what a save under a short name holds.
long=$(printf 'a%.0s' $(seq 1 50))_$(printf 'b%.0s' $(seq 1 45)).sgf
check "the long name has 100 characters" [ "${#long}" -eq 100 ]
start_quib first.sgf
keys w
keys -l "short.sgf"
keys Enter
keys w
keys -l "$long"
expect_row 24 " Save name? ${long: -67}"
keys Enter
expect_message " Saved ${long:0:37}"
keys C-l
expect_message ""
expect_row_has 24 "O: 0"
check "the file has the whole name" [ -f "$WORK/$long" ]
check "it holds the game" cmp "$WORK/$long" "$WORK/short.sgf"

# ESC leaves a prompt: nothing is saved and quib goes on.
keys w
keys -l "never.sgf"
keys Escape
expect_message ""
expect_row_has 24 "O: 0"
check "nothing is saved" [ ! -e "$WORK/never.sgf" ]
check "quib is still running" [ ! -f "$WORK/status" ]
keys Escape
check "a lone ESC quits" [ "$(wait_exit)" = 0 ]
end_quib

# With a long ESCDELAY, an arrow key whose bytes come half a second apart is still
# one key: Right steps forward to the first move and does not quit.
ESCDELAY=3000 start_quib first.sgf
_tmux send-keys -t "$SESSION" Escape
sleep 0.5
_tmux send-keys -t "$SESSION" -l "[C"
sleep 0.1
wait_stable
expect_row_has 24 "Black #1 at 'E5'"
check "quib is still running" [ ! -f "$WORK/status" ]
keys q
keys y Enter
check "status 0 after quitting" [ "$(wait_exit)" = 0 ]
end_quib

finish
