# The mouse in the running program, its reports sent as the terminal sends them (SGR):
# a click on a point and a second one play the move, the wheel steps, and on every
# way out (quit, a signal, a suspension) the terminal is left reporting nothing.
source "$(dirname "$0")/harness.sh" "$1"

# The terminal's mouse modes as tmux keeps them: "any sgr", "1 1" while quib asks for
# reports.
mouse_modes() { _tmux display-message -p -t "$SESSION" '#{mouse_any_flag} #{mouse_sgr_flag}'; }
_modes_are() { [ "$(mouse_modes)" = "$1" ]; }
expect_modes() { check "the mouse modes are '$1' (they are '$(mouse_modes)')" _modes_are "$1"; }
# A press and release of the left button on a cell, and a turn of the wheel (up or down).
click() {
    _tmux send-keys -t "$SESSION" -l $'\e'"[<0;$1;$2M"$'\e'"[<0;$1;$2m"
    sleep 0.1
    wait_stable
}
wheel() {
    local button=64
    [ "$1" = down ] && button=65
    _tmux send-keys -t "$SESSION" -l $'\e'"[<$button;60;10M"
    sleep 0.1
    wait_stable
}
_move_line_is() { [ "$(row 24 | cut -c1-45 | sed 's/[[:space:]]*$//')" = "$1" ]; }
expect_move_line() { check "the move line reads '$1' (row 24 reads '$(row 24)')" _move_line_is "$1"; }

# No record: the empty 19 x 19 board. D16 is point (3, 3): column 11 (or 12), row 6.
start_quib
expect_modes "1 1"
click 11 6
expect_move_line ""
click 12 6
expect_move_line " Black #1 at 'D16'"
# Another point, M8: the cursor goes there and the second click plays White.
click 27 14
click 27 14
expect_move_line " White #2 at 'M8'"
# The first move went into the empty root: back from White's is the root.
wheel up
expect_move_line " Black #1 at 'D16'"
expect_screen_has "Node #0:"
wheel up
wheel down
expect_move_line " White #2 at 'M8'"
# Nothing of a report is taken as keys: a space in one would have played.
click 2 24
click 2 24
check "a click on the message line plays nothing" _move_line_is " White #2 at 'M8'"
keys q y Enter y Enter
check "status 0 after quitting" [ "$(wait_exit)" = 0 ]
expect_modes "0 0"
end_quib

# A signal ends the program with the modes off, as the other terminal modes are.
start_quib
expect_modes "1 1"
signal_quib TERM
check "status 0 after SIGTERM" [ "$(wait_exit)" = 0 ]
expect_modes "0 0"
end_quib

# NOMOUSE in QUIB: the terminal is never asked for reports.
QUIB=_NOMOUSE start_quib
expect_modes "0 0"
keys q y Enter
wait_exit >/dev/null
end_quib

# Suspended from a shell with job control, quib leaves the modes off until it goes on.
_tmux -f /dev/null new-session -d -s "$SESSION" -x 80 -y 25 \
    "env -i PATH=$PATH HOME=$WORK XDG_CONFIG_HOME=$XDG_CONFIG_HOME LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color bash --norc --noprofile -i"
_tmux set-option -t "$SESSION" status off >/dev/null
sleep 0.3
_tmux send-keys -t "$SESSION" "cd $(printf '%q' "$WORK") && $(printf '%q' "$QUIB_BIN") 2> stderr" Enter
sleep 0.5
wait_stable
pid=$(quib_pid)
[ -n "$pid" ] && echo "$pid" >> "$STARTED"
expect_modes "1 1"
kill -s TSTP "$pid"
sleep 0.3
wait_stable
expect_screen_has "Stopped"
expect_modes "0 0"
keys f g Enter
expect_modes "1 1"
click 11 6
click 11 6
expect_move_line " Black #1 at 'D16'"
keys q y Enter y Enter
sleep 0.3
wait_stable
expect_screen_has "Thank you for using quib"
expect_modes "0 0"
end_quib

finish
