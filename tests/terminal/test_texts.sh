# Texts in other languages on a real terminal: in a UTF-8 locale a Japanese comment
# and names show as their characters, each wide character in two cells, a screen
# capture holds them in UTF-8, and the editor and the prompts take typed characters;
# in the C locale the same record shows as it always did, a '?' for every byte beyond
# ASCII, and typed bytes beyond ASCII do nothing.
source "$(dirname "$0")/harness.sh" "$1"
# Columns are counted in characters of the captured pane, each of which is one cell
# left of the comment window.
export LC_ALL=C.UTF-8

printf '%s\n' '(;GM[1]FF[4]CA[UTF-8]SZ[19]GN[名人戦]' \
    ';B[pd]N[小目]C[黒の一手目は右上の小目。白は左下の星に打ちました。Zürich ok]' \
    '(;W[dp]N[星])(;W[dd]N[三々]))' > "$WORK/ja.sgf"

# Row n from column c (1-based) of the captured pane, right-trimmed.
from_column() { local line; line=$(row "$1"); line=${line:$(($2 - 1))}; printf '%s' "${line%"${line##*[! ]}"}"; }
_from_column_is() { [ "$(from_column "$1" "$2")" = "$3" ]; }
expect_from() {
    check "row $1 from column $2 reads '$3' (it reads '$(from_column "$1" "$2")')" _from_column_is "$@"
}

start_quib ja.sgf
expect_from 16 48 " Node #0: 名人戦"
keys '>'
# Sixteen wide characters fill columns 47 to 78; the seventeenth would cross the
# window's edge and begins the next row.
expect_from 3 47 "黒の一手目は右上の小目。白は左下"
expect_from 4 47 "の星に打ちました。Zürich ok"
expect_from 16 48 " Node #1: 小目"
expect_from 17 47 "A:星"
expect_from 18 47 "B:三々"
# The frame and the board are where they always are.
expect_from 3 42 "│19│ 黒の一手目は右上の小目。白は左下"

keys C-f
keys -l "cap.txt"
keys Enter
_captured() { sed -n 3p "$WORK/cap.txt" | grep -qF "│19│ 黒の一手目は右上の小目。白は左下"; }
check "the capture holds the comment in UTF-8" _captured
# The editor takes typed characters as they are: the comment goes on with a wide one
# at its end, and the save holds it in UTF-8 after the comment's own bytes.
keys c
keys y Enter
expect_from 4 47 "の星に打ちました。Zürich ok"
keys -l "碁!"
expect_from 4 47 "の星に打ちました。Zürich ok碁!"
keys C-d
expect_from 4 47 "の星に打ちました。Zürich ok碁!"
# The name prompt takes them too, and so does the file name prompt.
keys n
keys -l "小目です"
expect_from 24 1 " Name: 小目です"
keys Enter
expect_from 16 48 " Node #1: 小目です"
keys w
keys -l "保存.sgf"
keys Enter
_saved() { grep -qxF "C[黒の一手目は右上の小目。白は左下の星に打ちました。Zürich ok碁!]" "$WORK/保存.sgf"; }
check "the save holds the comment with the character typed" _saved
_named() { grep -qxF "N[小目です]" "$WORK/保存.sgf"; }
check "the save holds the name typed" _named
keys Escape
check "status 0 after ESC" [ "$(wait_exit)" = 0 ]
end_quib

# The C locale: the terminal shows no characters beyond ASCII, and every byte of the
# texts stands in its own cell as its plain stand-in, as ever: a '?', or for byte 0xB3
# (the last of 右) the frame's vertical line of the terminal's line-drawing set, which
# the pane shows as 'x' as it does in the frame itself.
LANG_WANTED=C start_quib ja.sgf
keys '>'
expect_from 3 47 "$(printf '?%.0s' $(seq 20))x$(printf '?%.0s' $(seq 12))"
expect_from 3 42 "x19x $(printf '?%.0s' $(seq 20))x$(printf '?%.0s' $(seq 12))"
expect_from 16 48 " Node #1: ??????"
expect_from 17 47 "A:???"
keys n
keys y Enter
keys -l "Zürich"
expect_from 24 1 " Name: Zrich"
keys Escape
keys Escape
keys y Enter  # the name left empty is a change
check "status 0 after ESC" [ "$(wait_exit)" = 0 ]

finish
