# How the console meets terminals: plain look-alikes outside UTF-8 locales, the
# highlight without colours, and the whole screen painted again after a resize.
source "$(dirname "$0")/harness.sh" "$1"
cp "$SOURCE_DIR/examples/shusaku-gennan.sgf" "$WORK/game.sgf"

# Outside UTF-8 the frame uses the terminal's line-drawing set (which tmux records as
# its letters) and stones and points are ASCII.
LANG_WANTED=C start_quib game.sgf
keys '>' '>'
row_matches() { row "$1" | grep -qE -- "$2"; }
attrs_row_has() { screen_attrs | sed -n "$1p" | grep -qF -- "$2"; }
check "the frame is drawn with the line-drawing set" row_matches 2 '^   lq{37}k$'
check "the bottom frame too" row_matches 22 '^   mq{37}j'
check "the vertical lines too" row_matches 3 '^ 19x.*x19x'

expect_row 4 " 18x. . . . . . . . . . . . . . . . . . .x18x"
check "a black stone shows as #" row_matches 6 '^ 16x(\. ){16}#'
check "the status line uses # for black" row_matches 24 '> #: 0 <'

keys q y Enter
check "status 0" [ "$(wait_exit)" = 0 ]
end_quib

# Without colours a highlighted point is bold reverse video. The eighth node of the
# game marks three stones, one of them at L17.
TERM_WANTED=vt100 start_quib game.sgf
keys '}' '}' '}'
check "marked points in bold reverse" attrs_row_has 5 $'\e[1;7m'

expect_screen_has "show the stones that matter."
keys Escape
wait_exit >/dev/null
end_quib

# A resize paints the whole screen again, as much of it as fits, and the program goes on.
start_quib game.sgf
_tmux resize-window -t "$SESSION" -x 60 -y 20
sleep 0.3; wait_stable
check "the screen is cut at 60 columns" row_matches 3 '^ 19│(· ){18}·│19│ Honinbo Shusak$'

_tmux resize-window -t "$SESSION" -x 80 -y 25
sleep 0.3; wait_stable
expect_row 1 "    A B C D E F G H J K L M N O P Q R S T    game.sgf"
expect_row 23 "    A B C D E F G H J K L M N O P Q R S T               #^cdns&prf (? for help)"
keys '>'
expect_screen_has "Black #1 at 'R16'"
keys q y Enter
check "status 0 after the resizes" [ "$(wait_exit)" = 0 ]

finish
