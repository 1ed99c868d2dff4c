# The screen of a 9 x 9 record at start, cell for cell as its golden text, and the
# change of video: every cell in reverse video, then back.
source "$(dirname "$0")/harness.sh" "$1"
GOLDEN="$SOURCE_DIR/tests/console/golden"
cp "$GOLDEN/nine.sgf" "$WORK/"

trimmed_screen() { screen | sed 's/[[:space:]]*$//'; }
matches_golden() { diff <(trimmed_screen) "$GOLDEN/$1" >&2; }
# The SGR sequences in the captured attributes, one a line.
sgr_codes() { screen_attrs | grep -o $'\e\\[[0-9;]*m'; }
no_reverse() { ! sgr_codes | grep -qE $'^\e\\[([0-9;]*;)?7(;[0-9;]*)?m$'; }
# Reverse from the first cell on and never switched off: the whole screen is inverse.
all_reverse() {
    [ "$(screen_attrs | head -c 4)" = $'\e[7m' ] && [ "$(sgr_codes)" = $'\e[7m' ]
}

start_quib nine.sgf
check "the screen at start matches start_9x9.txt" matches_golden start_9x9.txt
check "the start screen has no reverse video" no_reverse

keys '&'
check "after & every cell is in reverse video" all_reverse
check "after & the characters are the same" matches_golden start_9x9.txt

# Ctrl-L draws it all again in the colours in force.
keys C-l
check "Ctrl-L keeps reverse video" all_reverse
check "Ctrl-L draws the same screen" matches_golden start_9x9.txt

keys '&'
check "a second & goes back to normal video" no_reverse
check "and the same screen" matches_golden start_9x9.txt

keys Escape
check "status 0 after ESC" [ "$(wait_exit)" = 0 ]

finish
