# Start, quit, interrupt and usage errors of the real program in a terminal.
source "$(dirname "$0")/harness.sh" "$1"

# No file: the program starts; "q" asks, "y" Enter ends it with the farewell line.
start_quib
keys q
expect_row 24 " Quit (y/N)?"
keys y Enter
check "status 0 after q y" [ "$(wait_exit)" = 0 ]
expect_screen_has "Thank you for using quib"
end_quib

# With a file; "q" then Enter alone is a no, ESC quits at once.
cp "$SOURCE_DIR/examples/shusaku-gennan.sgf" "$WORK/"
start_quib shusaku-gennan.sgf
keys q Enter
check "quib still runs after q Enter" [ ! -f "$WORK/status" ]
keys Escape
check "status 0 after ESC" [ "$(wait_exit)" = 0 ]
expect_screen_has "Thank you for using quib"
end_quib

# Ctrl-C asks the quit question; SIGINT ends the program with the terminal restored.
start_quib
keys C-c
expect_row 24 " Quit (y/N)?"
keys Enter
signal_quib INT
check "status 0 after SIGINT" [ "$(wait_exit)" = 0 ]
expect_screen_has "Thank you for using quib"
expect_screen_has "[quib ended]"
end_quib

# SIGTERM and SIGHUP end it the same way.
for sig in TERM HUP; do
    start_quib
    signal_quib $sig
    check "status 0 after SIG$sig" [ "$(wait_exit)" = 0 ]
    expect_screen_has "Thank you for using quib"
    end_quib
done

# The terminal closed while quib is on its way out, again and again: every quib ends
# (end_quib fails the test for one still running).
for i in 1 2 3 4 5 6 7 8; do
    start_quib shusaku-gennan.sgf
    _tmux send-keys -t "$SESSION" Escape
    sleep "0.0$i"
    end_quib
done

# Usage errors: status 2 and the whole usage text on the error stream.
usage_text() {
    printf '\nERROR: %s\n\n                   QUIB 2.1\n\nUsage: quib [opts] [files]\n[opts] is any of:\n-m filename        mail mode.  Autosave on quit.\n-s                 use short format when saving.\n\n' "$1"
}
for case in "Bad option|-x" "Bad option|-" "Bad option|-ms" "String expected on option|-m" \
            "File not found|no-such-file.sgf"; do
    message=${case%%|*}
    arg=${case#*|}
    start_quib "$arg"
    check "status 2 for '$arg'" [ "$(wait_exit)" = 2 ]
    check "usage text for '$arg'" cmp -s "$WORK/stderr" <(usage_text "$message")
    end_quib
done

# A terminal smaller than 80 x 25 is refused at start with status 1.
COLS_WANTED=70 ROWS_WANTED=20 start_quib
check "status 1 on a 70 x 20 terminal" [ "$(wait_exit)" = 1 ]
check "the message names the size" grep -q "at least 80 x 25" "$WORK/stderr"
end_quib

# A terminal type that cannot move the cursor, or one terminfo does not know: the
# same refusal, with the type named.
for type in dumb no-such-terminal; do
    TERM_WANTED=$type start_quib
    check "status 1 with TERM=$type" [ "$(wait_exit)" = 1 ]
    check "the message names the type $type" grep -q "'$type'" "$WORK/stderr"
    end_quib
done

# Standard input or output that is not a terminal: status 1 and a message, nothing drawn.
"$QUIB_BIN" < /dev/null > "$WORK/out" 2> "$WORK/err"
check "status 1 without a terminal" [ $? = 1 ]
check "nothing drawn without a terminal" [ ! -s "$WORK/out" ]
check "the message says why" grep -q "needs a terminal" "$WORK/err"

finish
