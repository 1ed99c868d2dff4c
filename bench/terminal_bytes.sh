#!/bin/bash
# The bytes the real quib sends to a terminal for one Forward step, beside those of a
# full redraw (Ctrl-L). Runs quib in a tmux pane of 80 x 25 whose output is piped to a
# file, jumps to the node before NODE, then steps onto it.
# usage: bench/terminal_bytes.sh path/to/quib RECORD NODE
set -eu
QUIB=$(readlink -f "${1:?usage: terminal_bytes.sh quib record node}")
RECORD=$(readlink -f "${2:?record}")
NODE=${3:?node}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quib-bytes.XXXXXX")
SOCKET="$WORK/sock"
OUT="$WORK/out"
trap 'tmux -S "$SOCKET" kill-server 2>/dev/null; rm -rf "$WORK"' EXIT
: > "$OUT"

tmux -S "$SOCKET" new-session -d -x 80 -y 25 -s bytes \
    "env TERM=xterm-256color LANG=C.UTF-8 $(printf '%q' "$QUIB") $(printf '%q' "$RECORD")"
tmux -S "$SOCKET" pipe-pane -t bytes -o "cat >> $(printf '%q' "$OUT")"

# The size of the output once it has stopped growing.
settled() {
    local last=-1 now
    while :; do
        sleep 0.3
        now=$(stat -c %s "$OUT")
        [ "$now" = "$last" ] && break
        last=$now
    done
    echo "$now"
}

settled > /dev/null
tmux -S "$SOCKET" send-keys -t bytes g
settled > /dev/null
tmux -S "$SOCKET" send-keys -t bytes "$((NODE - 1))" Enter
before=$(settled)
tmux -S "$SOCKET" send-keys -t bytes '>'
stepped=$(settled)
tmux -S "$SOCKET" send-keys -t bytes C-l
redrawn=$(settled)

tmux -S "$SOCKET" capture-pane -p -t bytes | sed -n 24p
forward=$((stepped - before))
full=$((redrawn - stepped))
awk -v f="$forward" -v r="$full" \
    'BEGIN { printf "Forward step: %d bytes; full redraw: %d bytes; ratio %.1f %%\n", f, r, 100 * f / r }'
