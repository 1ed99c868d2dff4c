# The board hints in the running program, on a reviewed record: started on through
# QUIB, the last move underlined and the variations' points lettered; "*" adds the
# move numbers, and a third "*" gives back the board without them.
source "$(dirname "$0")/harness.sh" "$1"

# The cell of point (x, y) as the terminal shows it: column 2x + 5 of row y + 3.
point() {
    local LC_ALL=C.UTF-8 r
    r=$(row $(($2 + 3)))
    printf '%s' "${r:$((2 * $1 + 4)):1}"
}
_point_is() { [ "$(point "$1" "$2")" = "$3" ]; }
expect_point() { check "point ($1, $2) shows '$3' (it shows '$(point "$1" "$2")')" _point_is "$@"; }
# The point's cell in row y + 3 of the screen with its attributes, from its SGR on.
_underlined() {
    screen_attrs | sed -n "$(($2 + 3))p" | grep -q $'\e\\[[0-9;]*4[;0-9]*m'"$3"
}
_not_underlined() { ! _underlined "$@"; }

printf '%s\n' '(;SZ[9]C[Start.];B[cc];W[gg]C[Which way?](;B[cg]C[The main line.];W[gc])(;B[ee]C[Too thin.]))' \
    > "$WORK/review.sgf"
QUIB=_HINTS:1 start_quib review.sgf

keys '>' '>'
expect_screen_has "Which way?"
expect_point 2 6 A  # the main line's point
expect_point 4 4 B  # the other variation's
expect_point 6 6 O  # the last move keeps its glyph
check "the last move is underlined" _underlined 6 6 O
expect_point 2 2 "■"

keys '*'
expect_point 2 2 1
expect_point 6 6 2
expect_point 2 6 A

keys B
expect_screen_has "Too thin."
expect_point 4 4 3
expect_point 2 6 "·"  # no variation here: the point is empty again

keys '*'
expect_point 4 4 "■"
expect_point 2 2 "■"
expect_point 6 6 O
check "no hint is left underlined" _not_underlined 4 4 "■"

keys '<' '*'
expect_point 2 6 A
keys q
keys y Enter
check "status 0 after quitting" [ "$(wait_exit)" = 0 ]

finish
