# Writing records from the running program: "w" saves the tree read from a record in
# the long form (and with -s in the short form), byte for byte as the fixtures; a save
# that cannot be made says so and leaves the old file as it was. The record read has
# what a save leaves out or changes: properties the program keeps as written, a pass, a
# name given as GN, texts with brackets and backslashes, variations.
source "$(dirname "$0")/harness.sh" "$1"

FIXTURES="$SOURCE_DIR/tests/terminal"
RECORD="$FIXTURES/corner_problem.sgf"
LARGER="$SOURCE_DIR/examples/shusaku-gennan.sgf"

# The message line: row 24 left of the prisoners display (or as far as a longer
# message reaches), right trimmed.
_message_is() {
    local width=$((${#1} > 44 ? ${#1} : 44))
    [ "$(row 24 | cut -c1-"$width" | sed 's/[[:space:]]*$//')" = "$1" ]
}
expect_message() { check "the message line reads '$1' (row 24 reads '$(row 24)')" _message_is "$1"; }

# Types a name at the "Save name? " prompt of the Write command.
write_as() {
    keys w
    expect_message " Save name?"
    keys -l "$1"
    keys Enter
}

quit_quib() {
    keys q
    keys y Enter
    check "status 0 after quitting" [ "$(wait_exit)" = 0 ]
    end_quib
}

# The long form, then the short form with -s.
cp "$RECORD" "$WORK/problem.sgf"
start_quib problem.sgf
write_as copy.sgf
expect_message " Saved copy.sgf"
quit_quib
check "the long form is written byte for byte" cmp "$WORK/copy.sgf" "$FIXTURES/corner_problem-long.sgf"
check "the file read is left alone" cmp "$WORK/problem.sgf" "$RECORD"

start_quib -s problem.sgf
write_as short.sgf
quit_quib
check "the short form is written byte for byte" cmp "$WORK/short.sgf" "$FIXTURES/corner_problem-short.sgf"

# Saving over an existing file asks first; a yes replaces it whole.
cp "$LARGER" "$WORK/old.sgf"
start_quib problem.sgf
write_as old.sgf
expect_message " old.sgf exists.  Overwrite (y/N)?"
keys y Enter
expect_message " Saved old.sgf"
quit_quib
check "an existing file is replaced" cmp "$WORK/old.sgf" "$FIXTURES/corner_problem-long.sgf"

# A folder that does not exist, and a file used as a folder: the message names the
# cause and waits for Enter, nothing is made, the file keeps its bytes.
cp "$LARGER" "$WORK/keep.sgf"
start_quib problem.sgf
write_as missing/game.sgf
expect_message " Error saving file: No such file or directory.  Hit return."
keys Enter
expect_message ""
write_as keep.sgf/game.sgf
expect_message " Error saving file: Not a directory.  Hit return."
keys Enter
expect_message ""
check "no folder is made" [ ! -e "$WORK/missing" ]
check "the file is intact" cmp "$WORK/keep.sgf" "$LARGER"
quit_quib

# A save that fails while writing (here beyond the file size limit, as on a full
# disk) leaves the old file whole and no temporary file beside it.
(
    trap '' XFSZ
    ulimit -f 1
    start_quib keep.sgf
)
write_as keep.sgf
expect_message " Error saving file: File too large.  Hit return."
keys Enter
quit_quib
check "the file is intact after a failed write" cmp "$WORK/keep.sgf" "$LARGER"
check "no temporary file is left" [ -z "$(find "$WORK" -name '.keep.sgf.*')" ]

finish
