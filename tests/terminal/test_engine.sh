# The engine's keys in the running program with GNU Go, the default engine: the hint
# shown on the message line and at the cursor, the reply played and saved, the review
# of the line with a key typed while it runs, and Quit
# with the engine running, after which no process of the engine is left. None of the
# engine's lines reaches the terminal.
source "$(dirname "$0")/harness.sh" "$1"

# Debian puts gnugo in /usr/games, which quib looks in too.
if ! command -v gnugo >/dev/null && [ ! -x /usr/games/gnugo ]; then
    echo "gnugo not installed: $TEST_NAME skipped"
    exit "$SKIPPED_STATUS"
fi
unset QUIB_ENGINE
cp "$SOURCE_DIR/tests/terminal/engine_forced.sgf" "$WORK/game.sgf"

_message_is() { [ "$(row 24 | cut -c1-44 | sed 's/[[:space:]]*$//')" = "$1" ]; }
# Waits up to about 10 s for the message line to begin with the text.
wait_message() {
    local i
    for i in $(seq 1 100); do
        row 24 | grep -q "^ $1" && return 0
        sleep 0.1
    done
    return 1
}
# The process group of the engine: that of quib's child.
engine_group() { pgrep -P "$(quib_pid)" | head -n 1; }

start_quib game.sgf
check "no engine runs before the first engine key" [ -z "$(engine_group)" ]
keys e  # after White's A9
keys h
check "the hint is named" wait_message "Engine: Black F9, estimate"
wait_stable
group=$(engine_group)
check "the engine runs" [ -n "$group" ]
check "the cursor stands on F9" [ "$(_tmux display-message -p -t "$SESSION" '#{cursor_x},#{cursor_y}')" = "14,2" ]
expect_row 3 "  9│O · · O · · ■ · ·│ 9│"
keys t
check "the reply asks to change the record" wait_message "Modify tree"
keys y Enter
wait_message "Black #2 at 'F9'"
expect_row 3 "  9│O · · O · ■ ■ · ·│ 9│"
expect_row 4 "  8│· · · O ■ · ■ · ·│ 8│"
keys w
keys -l "saved.sgf"
keys Enter
check "the reply is saved" grep -q "^Black\[fa\]" "$WORK/saved.sgf"
# The review runs between keys: a key typed meanwhile is done, and the jump follows.
keys b
keys % e  # e comes while the engine starts
check "the review ends" wait_message "Review done: 3 nodes."
expect_screen_has "Node #2:"  # the key typed meanwhile was done
keys '='
check "the jump names the biggest change" wait_message "Change "
_no_gtp_line() { ! screen | grep -q '^= '; }
check "no line of the engine reaches the screen" _no_gtp_line
keys q
keys y Enter
check "quib ended with status 0" [ "$(wait_exit)" = 0 ]
check "no process of the engine is left" [ -z "$(pgrep -g "$group")" ]
check "nothing of the engine on the error stream" [ ! -s "$WORK/stderr" ]
finish
