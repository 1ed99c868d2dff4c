#!/bin/bash
# The real quib in a tmux pane of 80 x 25: the time from the start until the first
# screen shows the record; "e" pressed as soon as the first screen shows, until the
# move line shows the last move (it waits for what quib does after drawing the first
# screen); and, in a second run, "e" and Back at the end, pressed once quib is idle,
# until the move line shows their moves; for each record named. The screen is polled every few
# milliseconds, which bounds the resolution.
# usage: bench/first_screen.sh path/to/quib RECORD MOVES [RECORD MOVES ...]
set -eu
QUIB=$(readlink -f "${1:?usage: first_screen.sh quib record moves ...}")
shift
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quib-first.XXXXXX")
SOCKET="$WORK/sock"
trap 'tmux -S "$SOCKET" kill-server 2>/dev/null; rm -rf "$WORK"' EXIT

now() { date +%s%N; }
# Milliseconds until the pane shows the text.
until_shown() {
    local start=$1 text=$2
    until tmux -S "$SOCKET" capture-pane -p -t first 2>/dev/null | grep -qF -- "$text"; do
        sleep 0.002
    done
    echo $((($(now) - start) / 1000000))
}

while [ $# -ge 2 ]; do
    RECORD=$(readlink -f "$1")
    MOVES=$2
    shift 2
    # "e" at once: sent as soon as the first screen shows.
    tmux -S "$SOCKET" kill-server 2>/dev/null || true
    tmux -S "$SOCKET" new-session -d -x 80 -y 25 -s first \
        "env TERM=xterm-256color LANG=C.UTF-8 $(printf '%q' "$QUIB") $(printf '%q' "$RECORD")"
    until_shown "$(now)" "Node #0:" >/dev/null
    start=$(now)
    tmux -S "$SOCKET" send-keys -t first e
    atonce=$(until_shown "$start" "#$MOVES at")
    tmux -S "$SOCKET" send-keys -t first q
    sleep 0.2
    tmux -S "$SOCKET" kill-server 2>/dev/null || true
    start=$(now)
    tmux -S "$SOCKET" new-session -d -x 80 -y 25 -s first \
        "env TERM=xterm-256color LANG=C.UTF-8 $(printf '%q' "$QUIB") $(printf '%q' "$RECORD")"
    first=$(until_shown "$start" "(? for help)")
    until_shown "$start" "Node #0:" >/dev/null
    sleep 0.5  # the checkpoints of the main line are made after the first screen
    start=$(now)
    tmux -S "$SOCKET" send-keys -t first e
    end=$(until_shown "$start" "#$MOVES at")
    start=$(now)
    tmux -S "$SOCKET" send-keys -t first '<'
    back=$(until_shown "$start" "#$((MOVES - 1)) at")
    printf '%s: first screen %d ms, "e" at once after it %d ms, "e" %d ms, Back at the end %d ms\n' \
        "$(basename "$RECORD")" "$first" "$atonce" "$end" "$back"
    tmux -S "$SOCKET" send-keys -t first q
    sleep 0.2
done
