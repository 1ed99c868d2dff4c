#!/bin/bash
# The peak memory of the real quib once it has opened each record named (in a tmux
# pane of 80 x 25, read after the first screen and the pass over the main line that
# follows it), set beside read_bench's peak for the same record, read plainly and as
# quib opens it.
# usage: bench/open_peak.sh path/to/quib path/to/read_bench RECORD [RECORD ...]
set -eu
QUIB=$(readlink -f "${1:?usage: open_peak.sh quib read_bench record ...}")
READ_BENCH=$(readlink -f "${2:?usage: open_peak.sh quib read_bench record ...}")
shift 2
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quib-peak.XXXXXX")
SOCKET="$WORK/sock"
trap 'tmux -S "$SOCKET" kill-server 2>/dev/null; rm -rf "$WORK"' EXIT

# The peak of read_bench in MB, as it prints it.
bench_peak() { "$READ_BENCH" "$@" | sed -n 's/.*peak memory \([0-9.]*\) MB.*/\1/p'; }

for RECORD in "$@"; do
    RECORD=$(readlink -f "$RECORD")
    tmux -S "$SOCKET" kill-server 2>/dev/null || true
    tmux -S "$SOCKET" new-session -d -x 80 -y 25 -s peak \
        "exec env TERM=xterm-256color LANG=C.UTF-8 $(printf '%q' "$QUIB") $(printf '%q' "$RECORD")"
    until tmux -S "$SOCKET" capture-pane -p -t peak 2>/dev/null | grep -qF "Node #0:"; do
        sleep 0.01
    done
    sleep 1  # the checkpoints of the main line are made after the first screen
    PID=$(tmux -S "$SOCKET" list-panes -t peak -F '#{pane_pid}')
    # The kernel counts in KiB, as read_bench does (ru_maxrss / 1024).
    real=$(awk '/^VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$PID/status")
    tmux -S "$SOCKET" send-keys -t peak q
    plain=$(bench_peak "$RECORD")
    opened=$(bench_peak "$RECORD" -open)
    awk -v name="$(basename "$RECORD")" -v real="$real" -v plain="$plain" -v opened="$opened" \
        'BEGIN { printf "%s: quib %s MB, read_bench %s MB (opened as quib does %s MB): quib %+.1f MB\n", name, real, plain, opened, real - plain }'
    sleep 0.2
done
