# The terminal test harness: runs the real quib in a detached tmux session of
# 80 x 25, types into it and reads its screen. Source it with the path of the quib
# binary: source "$(dirname "$0")/harness.sh" "$1"
set -u

QUIB_BIN=$(readlink -f "${1:?usage: test_x.sh path/to/quib}")
SOURCE_DIR=${QUIB_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
# The public corpus of real records lies beside the repository when it is there at all;
# a test that reads it calls require_corpus first.
CORPUS_DIR=$(realpath -m "$SOURCE_DIR/../shared/corpus")
TEST_NAME=$(basename "$0" .sh)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quib-term.XXXXXX")
SESSION="quib-$$-$RANDOM"
SOCKET="$WORK/tmux.sock"
FAILED=0
# quib reads no configuration file of whoever runs the tests: the folder of
# configuration files is the test's own, empty unless the test writes quib/config.
export XDG_CONFIG_HOME="$WORK/config"

command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }

# Ends the test as skipped (the status that CMake counts as such) when the corpus is
# not there, saying so in one line.
SKIPPED_STATUS=77
require_corpus() {
    [ -d "$CORPUS_DIR" ] && return 0
    echo "corpus not found at $CORPUS_DIR: $TEST_NAME skipped"
    exit "$SKIPPED_STATUS"
}

_tmux() { tmux -S "$SOCKET" "$@"; }

# The process ids of the quibs this test started, one a line: each must be gone once
# its terminal is (end_quib and the end of the test check it).
STARTED="$WORK/started"
: > "$STARTED"

# Waits up to about 10 s for every quib this test started to end; one still running
# then fails the test and is ended, with whatever it started (a sanitizer's tracer).
_reap_started() {
    local pid i
    while read -r pid; do
        for i in $(seq 1 100); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        if kill -0 "$pid" 2>/dev/null; then
            echo "FAIL: quib (pid $pid) still running after its terminal was closed"
            ps -o pid,ppid,stat,pcpu,etime,args -p "$pid" 2>/dev/null
            pkill -KILL -P "$pid" 2>/dev/null
            kill -KILL "$pid" 2>/dev/null
            FAILED=1
        fi
    done < "$STARTED"
    : > "$STARTED"
}

# The trap at the end of the test; a test with a trap of its own calls it with the
# status it had: trap 'status=$?; ...; _cleanup $status' EXIT
_cleanup() {
    local status=${1:-$?}
    _tmux kill-server 2>/dev/null
    _reap_started
    rm -rf "$WORK"
    [ "$FAILED" -ne 0 ] && [ "$status" -eq 0 ] && status=1
    exit "$status"
}
trap _cleanup EXIT

screen() { _tmux capture-pane -p -t "$SESSION" 2>/dev/null; }
screen_attrs() { _tmux capture-pane -p -e -t "$SESSION" 2>/dev/null; }
row() { screen | sed -n "${1}p"; }

# True while this test's quib is running on a processor, not waiting for a key.
_quib_busy() {
    local shell_pid pid state
    shell_pid=$(_tmux display-message -p -t "$SESSION" '#{pane_pid}' 2>/dev/null) || return 1
    pid=$(pgrep -P "$shell_pid" -f "$QUIB_BIN" | head -n 1)
    [ -n "$pid" ] || return 1
    state=$(ps -o stat= -p "$pid" 2>/dev/null)
    case "$state" in R*) return 0 ;; *) return 1 ;; esac
}

# Waits until quib is idle and two captures 150 ms apart are equal (at most about
# 10 s), so that a slow machine does not get the screen read before it is drawn.
wait_stable() {
    local last now i
    last=$(screen_attrs)
    for i in $(seq 1 70); do
        sleep 0.15
        now=$(screen_attrs)
        if [ "$now" = "$last" ] && ! _quib_busy; then return 0; fi
        last=$now
    done
    return 0
}

# Starts quib with the arguments in $WORK (COLS_WANTED and ROWS_WANTED change the size,
# LANG_WANTED the locale, TERM_WANTED the terminal type); stderr to $WORK/stderr, status to $WORK/status.
start_quib() {
    local args="" a
    for a in "$@"; do args="$args $(printf '%q' "$a")"; done
    cat > "$WORK/run.sh" <<RUN
cd $(printf '%q' "$WORK")
$(printf '%q' "$QUIB_BIN")$args 2> stderr
echo \$? > status.tmp && mv status.tmp status
echo "[quib ended]"
exec sleep 600
RUN
    _tmux -f /dev/null new-session -d -s "$SESSION" -x "${COLS_WANTED:-80}" -y "${ROWS_WANTED:-25}" \
        "env LANG=${LANG_WANTED:-C.UTF-8} LC_ALL=${LANG_WANTED:-C.UTF-8} TERM=${TERM_WANTED:-xterm-256color} QUIB=\"${QUIB:-}\" bash $WORK/run.sh"
    _tmux set-option -t "$SESSION" status off >/dev/null
    sleep 0.3
    local pid="" i
    for i in $(seq 1 20); do
        pid=$(quib_pid 2>/dev/null)
        [ -n "$pid" ] || [ -f "$WORK/status" ] && break
        sleep 0.1
    done
    [ -n "$pid" ] && echo "$pid" >> "$STARTED"
    wait_stable
}

# Ends this test's tmux session and waits until its server is gone, so that the next
# start_quib does not reach a server that is still shutting down.
end_quib() {
    local i server
    server=$(_tmux display-message -p '#{pid}' 2>/dev/null)
    _tmux kill-server 2>/dev/null
    for i in $(seq 1 50); do
        [ -n "$server" ] && kill -0 "$server" 2>/dev/null || break
        sleep 0.1
    done
    _reap_started
    rm -f "$SOCKET" "$WORK/status"
}

# The process id of the quib that this test started.
quib_pid() {
    local shell_pid
    shell_pid=$(_tmux display-message -p -t "$SESSION" '#{pane_pid}')
    pgrep -P "$shell_pid" -f "$QUIB_BIN" | head -n 1
}

# Sends a signal to this test's quib: signal_quib INT
signal_quib() {
    kill -s "$1" "$(quib_pid)"
    sleep 0.2
    wait_stable
}

keys() {
    _tmux send-keys -t "$SESSION" "$@"
    sleep 0.1
    wait_stable
}

# Prints quib's exit status once it has ended (waits at most about 10 s).
wait_exit() {
    local i
    for i in $(seq 1 100); do
        [ -f "$WORK/status" ] && { cat "$WORK/status"; return 0; }
        sleep 0.1
    done
    echo "timeout"
    return 1
}

_report() {
    echo "--- screen ---"
    screen
    echo "--- stderr ---"
    cat "$WORK/stderr" 2>/dev/null
    echo "--------------"
}

check() {
    local what=$1
    shift
    if ! "$@"; then
        echo "FAIL: $what"
        _report
        FAILED=1
    fi
}

_row_is() { [ "$(row "$1" | sed 's/[[:space:]]*$//')" = "$2" ]; }
expect_row() { check "row $1 reads '$2' (it reads '$(row "$1" | sed 's/[[:space:]]*$//')')" _row_is "$1" "$2"; }
_screen_has() { screen | grep -qF -- "$1"; }
expect_screen_has() { check "the screen shows '$1'" _screen_has "$1"; }

finish() {
    _tmux kill-server 2>/dev/null
    _reap_started
    if [ "$FAILED" -ne 0 ]; then
        echo "FAILED $TEST_NAME"
        exit 1
    fi
    echo "ok $TEST_NAME"
    exit 0
}
