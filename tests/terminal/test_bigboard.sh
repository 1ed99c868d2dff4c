# A 25 x 25 record in a terminal of 92 x 31, the size it needs: the whole board with
# its letters and numbers, a move played at its far corner and named on the move
# line; shrunk to 80 x 25 the corner is shown read-only and the message line says what
# size would show it; grown again the move is still there and the record is saved.
source "$(dirname "$0")/harness.sh" "$1"
printf '(;SZ[25];B[aa];W[xy])\n' > "$WORK/big.sgf"

trimmed() { screen | sed -n "${1}p" | sed 's/[[:space:]]*$//'; }
from_column() { trimmed "$1" | LC_ALL=C.UTF-8 sed -E "s/^.{$(($2 - 1))}//"; }
_row_from_starts() { [[ "$(from_column "$1" "$2")" == "$3"* ]]; }
expect_row_from() { check "row $1 from column $2 begins '$3' (it reads '$(from_column "$1" "$2")')" _row_from_starts "$@"; }

COLS_WANTED=92 ROWS_WANTED=31 start_quib big.sgf
expect_row_from 1 5 "A B C D E F G H J K L M N O P Q R S T U V W X Y Z"
expect_row_from 3 2 "25│"
expect_row_from 27 2 " 1│"
expect_row_from 29 5 "A B C D E F G H J K L M N O P Q R S T U V W X Y Z"
expect_row_from 28 59 "Commands: q><.,eb}{][gkijuwzxv!lm"

# After "e" the cursor is on White's Y1; Black plays at Z1, the far corner, once the
# first change is permitted.
keys e 6 ' ' y Enter
expect_row_from 30 2 "Black #3 at 'Z1'"

_tmux resize-window -t "$SESSION" -x 80 -y 25
sleep 0.3; wait_stable
expect_row_from 1 5 "A B C D E F G H J K L M N O P Q R S T  "
expect_row_from 24 2 "Board size 25: needs a 92 x 31 terminal; this record is read-only."
expect_row_from 22 47 "Commands: q><.,eb}{][gkijuwzxv!lm"

_tmux resize-window -t "$SESSION" -x 92 -y 31
sleep 0.3; wait_stable
expect_row_from 1 5 "A B C D E F G H J K L M N O P Q R S T U V W X Y Z"
keys o
sleep 0.3; wait_stable
check "the move is saved" grep -q 'Black\[yy\]' "$WORK/big.sgf"
keys q y Enter
check "status 0 after the resizes" [ "$(wait_exit)" = 0 ]
finish
