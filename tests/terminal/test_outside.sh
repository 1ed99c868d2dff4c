# Faults from outside the program: a file size limit during a save, a terminal that
# goes away, records that are no regular file or too large to be one, and a limit on
# the address space.
source "$(dirname "$0")/harness.sh" "$1"

# The message line: row 24 left of the prisoners display (or as far as a longer
# message reaches), right trimmed.
_message_is() {
    local width=$((${#1} > 44 ? ${#1} : 44))
    [ "$(row 24 | cut -c1-"$width" | sed 's/[[:space:]]*$//')" = "$1" ]
}
expect_message() { check "the message line reads '$1' (row 24 reads '$(row 24)')" _message_is "$1"; }

# The terminal is given back: tmux shows the normal screen again, not the alternate
# one that the full-screen display uses.
_alternate_off() { [ "$(_tmux display-message -p -t "$SESSION" '#{alternate_on}')" = 0 ]; }
expect_terminal_restored() { check "the terminal is restored (alternate screen off)" _alternate_off; }

_still_running() { [ ! -f "$WORK/status" ] && [ -n "$(quib_pid)" ]; }
expect_running() { check "quib is still running" _still_running; }

quit_quib() {
    keys q
    keys y Enter
    check "status 0 after quitting" [ "$(wait_exit)" = 0 ]
    end_quib
}

# A record whose long form is far beyond 20 KiB: 1,500 nodes, each with a comment.
{
    printf '(;SZ[19]C[a large game]\n'
    for i in $(seq 1 1500); do printf ';C[comment number %d of the large game]\n' "$i"; done
    printf ')\n'
} > "$WORK/large.sgf"
printf '(;SZ[9]C[the old game, which must survive])\n' > "$WORK/old.sgf"
cp "$WORK/old.sgf" "$WORK/expected-old.sgf"

# 1. Under a file size limit of 20 KiB a save onto an existing name fails like any
# other: the message with its cause, the old file whole, no temporary file, quib
# still running.
# Then the same onto a name with a second hard link, which is written in place: both
# names keep the old text and no copy is left beside them.
(
    ulimit -f 20
    start_quib large.sgf
)
keys w
keys -l old.sgf
keys Enter
expect_message " old.sgf exists.  Overwrite (y/N)?"
keys y Enter
expect_message " Error saving file: File too large.  Hit return."
keys Enter
expect_message ""
expect_running
check "the old file is whole" cmp "$WORK/old.sgf" "$WORK/expected-old.sgf"
check "no temporary file is left" [ -z "$(find "$WORK" -name '.old.sgf.*')" ]
ln "$WORK/old.sgf" "$WORK/linked.sgf"
keys w
keys -l linked.sgf
keys Enter
expect_message " linked.sgf exists.  Overwrite (y/N)?"
keys y Enter
expect_message " Error saving file: File too large.  Hit return."
keys Enter
expect_running
check "the linked file is whole" cmp "$WORK/linked.sgf" "$WORK/expected-old.sgf"
check "its other name is whole" cmp "$WORK/old.sgf" "$WORK/expected-old.sgf"
check "the names are still one file" [ "$(stat -c %h "$WORK/old.sgf")" = 2 ]
check "no copy is left" [ -z "$(find "$WORK" -name '.linked.sgf.*' -o -name 'linked.sgf.quib-save')" ]
quit_quib
rm -f "$WORK/linked.sgf"

# 2. quib in a session of its own (so that no SIGHUP reaches it), its pane killed:
# the end of its terminal ends it as SIGHUP does, within a few seconds, instead of
# spinning. The shell around it, in the same new session, notes its status.
cp "$WORK/large.sgf" "$WORK/game.sgf"
cat > "$WORK/own-session.sh" <<RUN
cd $(printf '%q' "$WORK")
setsid bash -c 'echo \$\$ > shell.pid; "\$0" game.sgf 2> stderr; echo \$? > status.tmp && mv status.tmp status' $(printf '%q' "$QUIB_BIN")
exec sleep 600
RUN
_tmux -f /dev/null new-session -d -s "$SESSION" -x 80 -y 25 \
    "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color bash $WORK/own-session.sh"
_tmux set-option -t "$SESSION" status off >/dev/null
sleep 0.3
wait_stable
expect_screen_has "a large game"
shell_pid=$(cat "$WORK/shell.pid" 2>/dev/null)
pid=$(pgrep -P "$shell_pid" -f "$QUIB_BIN" | head -n 1)
check "quib runs in its own session" [ -n "$pid" ]
_tmux kill-pane -t "$SESSION" 2>/dev/null
_gone() {
    local i state
    for i in $(seq 1 50); do
        state=$(ps -o stat= -p "$1" 2>/dev/null)
        case "$state" in "" | Z*) return 0 ;; esac
        sleep 0.1
    done
    return 1
}
check "quib has ended within 5 s of losing its terminal" _gone "$pid"
if ! _gone "$pid"; then kill -KILL "$pid" 2>/dev/null; fi
check "it ended with status 0, as on SIGHUP" [ "$(wait_exit)" = 0 ]
check "nothing was written to the error stream" [ ! -s "$WORK/stderr" ]
end_quib

# 3. Records that are no regular file, or too large to be one, are refused at once on
# the command line: status 2, the message in the usage text, the terminal restored.
mkfifo "$WORK/fifo"
truncate -s $(((1 << 30) + 1)) "$WORK/huge.sgf"  # sparse: it takes no room on the disk
for case in "/dev/zero|Not a regular file: /dev/zero" "fifo|Not a regular file: fifo" \
            "huge.sgf|File too large: huge.sgf"; do
    name=${case%%|*}
    message=${case#*|}
    start_quib "$name"
    check "status 2 for $name" [ "$(wait_exit)" = 2 ]
    check "'ERROR: $message' for $name" grep -qxF "ERROR: $message" "$WORK/stderr"
    expect_terminal_restored
    expect_screen_has "[quib ended]"
    end_quib
done

# At Load, and when moving to the next file of the command line, the same files are
# refused with the message on the message line; the game shown stays.
start_quib old.sgf fifo
for name in /dev/zero fifo huge.sgf; do
    keys '#'
    keys -l "$name"
    keys Enter
    case $name in
        huge.sgf) expect_message " File too large: huge.sgf  Hit return." ;;
        *) expect_message " Not a regular file: $name  Hit return." ;;
    esac
    keys Enter
    expect_message ""
    expect_running
    expect_screen_has "the old game, which must survive"
done
keys f
expect_message " Not a regular file: fifo  Hit return."
keys Enter
expect_running
expect_screen_has "the old game, which must survive"
quit_quib

# 4. The reader's diagnostics wait until the display is closed: nothing reaches the
# error stream while the board is up, also after a Load of another such record; on
# leaving, every one of them follows.
printf '(C[before any node];B[aa])\n' > "$WORK/no-node.sgf"
start_quib no-node.sgf
check "no diagnostic under the screen" [ ! -s "$WORK/stderr" ]
keys '#'
keys -l no-node.sgf
keys Enter
check "none after a Load either" [ ! -s "$WORK/stderr" ]
quit_quib_keeping_stderr() {
    keys q
    keys y Enter
    check "status 0 after quitting" [ "$(wait_exit)" = 0 ]
}
quit_quib_keeping_stderr
check "both diagnostics are written after the display is closed" \
    [ "$(grep -c '^Error - property w/o node in data$' "$WORK/stderr")" = 2 ]
expect_screen_has "Thank you for using quib"
expect_terminal_restored
end_quib

# 5. Under a limit on the address space (ulimit -v) the tree's memory lies wherever
# the limit leaves room: a line of 200,000 moves opens, its end shows as without the
# limit, and its save is the same file. A sanitizer build reserves far more address
# space than such a limit leaves, so the case is not run there.
if grep -q __asan_init "$QUIB_BIN"; then
    echo "skipped under AddressSanitizer: the address space limit"
else
    awk 'BEGIN {
        printf "(;SZ[19]"
        for (i = 0; i < 200000; i++)
            printf ";%s[%c%c]\n", i % 2 ? "W" : "B", 97 + i % 19, 97 + int(i / 19) % 19
        print ")"
    }' > "$WORK/line.sgf"
    for run in free limited; do
        if [ $run = limited ]; then
            (
                ulimit -v 524288
                start_quib line.sgf
            )
        else
            start_quib line.sgf
        fi
        keys e
        screen > "$WORK/end-$run.txt"
        keys w
        keys -l "saved-$run.sgf"
        keys Enter
        quit_quib
    done
    check "the end of the line shows the same under the limit" \
        cmp "$WORK/end-free.txt" "$WORK/end-limited.txt"
    check "the line saved under the limit is the same file" \
        cmp "$WORK/saved-free.sgf" "$WORK/saved-limited.sgf"
    check "the end is move 200,000" grep -qF "White #200000" "$WORK/end-limited.txt"
fi

finish
