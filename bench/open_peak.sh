#!/bin/bash
# The peak memory of the real quib once it has opened each record named (in a tmux
# pane of 80 x 25, read once the first screen is up and the peak has stopped
# growing), set beside read_bench's peak for the same record, read plainly and as
# quib opens it.
# usage: bench/open_peak.sh path/to/quib path/to/read_bench RECORD [RECORD ...]
set -eu
QUIB=$(readlink -f "${1:?usage: open_peak.sh quib read_bench record ...}")
READ_BENCH=$(readlink -f "${2:?usage: open_peak.sh quib read_bench record ...}")
shift 2
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quib-peak.XXXXXX")
SOCKET="$WORK/sock"
trap 'tmux -S "$SOCKET" kill-server 2>/dev/null; rm -rf "$WORK"' EXIT

# The peak of read_bench in MB, as it prints it: the highest of three runs. A run that
# finds no free huge pages for the tree (some memory of the quib just ended is not yet
# given back) peaks 5 MB lower in small pages, where quib had the huge pages.
bench_peak() {
    for _ in 1 2 3; do
        "$READ_BENCH" "$@" | sed -n 's/.*peak memory \([0-9.]*\) MB.*/\1/p'
    done | sort -n | tail -1
}

for RECORD in "$@"; do
    RECORD=$(readlink -f "$RECORD")
    tmux -S "$SOCKET" kill-server 2>/dev/null || true
    tmux -S "$SOCKET" new-session -d -x 80 -y 25 -s peak \
        "exec env TERM=xterm-256color LANG=C.UTF-8 $(printf '%q' "$QUIB") $(printf '%q' "$RECORD")"
    until tmux -S "$SOCKET" capture-pane -p -t peak 2>/dev/null | grep -qF "Node #0:"; do
        sleep 0.01
    done
    PID=$(tmux -S "$SOCKET" list-panes -t peak -F '#{pane_pid}')
    # The kernel counts in KiB, as read_bench does (ru_maxrss / 1024). The checkpoints
    # of the main line are made after the first screen: the peak is read once it has
    # held for a second (at most a minute).
    hwm() { awk '/^VmHWM/ { print $2 }' "/proc/$PID/status"; }
    last=$(hwm)
    for _ in $(seq 60); do
        sleep 1
        now=$(hwm)
        [ "$now" = "$last" ] && break
        last=$now
    done
    real=$(awk -v kib="$last" 'BEGIN { printf "%.1f", kib / 1024 }')
    tmux -S "$SOCKET" send-keys -t peak q y
    # read_bench runs alone, so that it finds the huge pages that quib held free again.
    for _ in $(seq 400); do kill -0 "$PID" 2>/dev/null || break; sleep 0.05; done
    sleep 1
    plain=$(bench_peak "$RECORD")
    opened=$(bench_peak "$RECORD" -open)
    awk -v name="$(basename "$RECORD")" -v real="$real" -v plain="$plain" -v opened="$opened" \
        'BEGIN { printf "%s: quib %s MB, read_bench %s MB (opened as quib does %s MB): quib %+.1f MB\n", name, real, plain, opened, real - plain }'
    sleep 0.2
done
