# FF[4] records in the running program: a comment of three lines shows three lines
# (a record without FF[4] joins them into one paragraph, as always), and a new move
# at the root of a record whose PL says White is White's and is saved as W.
source "$(dirname "$0")/harness.sh" "$1"

printf '(;FF[4]SZ[9]C[Credits:\nAnn\nBob])\n' > "$WORK/lines.sgf"
printf '(;SZ[9]C[Credits:\nAnn\nBob])\n' > "$WORK/joined.sgf"
printf '(;FF[4]SZ[9]PL[W])\n' > "$WORK/white.sgf"

# Row n of the comment window, from its first column (the 47th character of the
# captured pane), right-trimmed.
comment_row() { local line; line=$(row "$1"); line=${line:46}; printf '%s' "${line%"${line##*[! ]}"}"; }
_comment_is() { [ "$(comment_row "$1")" = "$2" ]; }
expect_comment() { check "comment row $1 reads '$2' (it reads '$(comment_row "$1")')" _comment_is "$1" "$2"; }

start_quib lines.sgf
expect_comment 3 "Credits:"
expect_comment 4 "Ann"
expect_comment 5 "Bob"
keys q
keys y Enter
check "status 0 after quitting the FF[4] record" [ "$(wait_exit)" = 0 ]
end_quib

start_quib joined.sgf
expect_comment 3 "Credits: Ann Bob"
expect_comment 4 ""
keys q
keys y Enter
check "status 0 after quitting the record without FF[4]" [ "$(wait_exit)" = 0 ]
end_quib

start_quib white.sgf
keys 3 3 Space
keys y Enter
expect_screen_has "White #1 at 'C7'"
keys w
keys -l "out.sgf"
keys Enter
keys q
keys y Enter
check "status 0 after saving" [ "$(wait_exit)" = 0 ]
check "the move is saved as White's" grep -qxF "W[cc]" "$WORK/out.sgf"
end_quib

finish
