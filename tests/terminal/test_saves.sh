# Saves against what happens outside quib: a SIGKILL at many moments of a save in
# place of a large record (the file whole, or its whole copy beside it and named at the
# next open), the left-over of a killed save on the rename path removed by the next
# save, a full disk with its cause on the message line, a file changed on disk, and a
# writable file in a folder that its user may not write.
source "$(dirname "$0")/harness.sh" "$1"

# The message line: row 24 left of the prisoners display (or as far as a longer
# message reaches), right trimmed.
_message_is() {
    local width=$((${#1} > 44 ? ${#1} : 44))
    [ "$(row 24 | cut -c1-"$width" | sed 's/[[:space:]]*$//')" = "$1" ]
}
expect_message() { check "the message line reads '$1' (row 24 reads '$(row 24)')" _message_is "$1"; }

quit_quib() {
    keys q
    keys y Enter
    check "status 0 after quitting" [ "$(wait_exit)" = 0 ]
    end_quib
}

# Types the Write command's name, but not yet the Enter that starts the save.
name_save() {
    keys w
    keys -l "$1"
}

# Milliseconds since an arbitrary start.
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# A line of 1,000,000 moves: about 7 MB as read, 13 MB in the long form that quib saves.
awk 'BEGIN {
    printf "(;SZ[19]"
    l = "abcdefghijklmnopqrs"
    for (i = 0; i < 1000000; i++) {
        printf ";%s[%s%s]", (i % 2) ? "W" : "B", substr(l, i % 19 + 1, 1), substr(l, int(i / 19) % 19 + 1, 1)
        if (i % 10 == 9) printf "\n"
    }
    print ")"
}' > "$WORK/old.sgf"

# --- 1. SIGKILL during a save in place. kept.sgf has a second name, so that it is
# written in place; each round starts quib on it as it was and kills it at a later
# moment of the save.
cp "$WORK/old.sgf" "$WORK/kept.sgf"
ln "$WORK/kept.sgf" "$WORK/kept-link.sgf"
INODE=$(stat -c %i "$WORK/kept.sgf")

# A whole save first, for the text it writes and how long it takes.
start_quib kept.sgf
name_save kept.sgf
start=$(now_ms)
_tmux send-keys -t "$SESSION" Enter
for i in $(seq 1 1000); do
    cmp -s "$WORK/kept.sgf" "$WORK/old.sgf" || [ -e "$WORK/kept.sgf.quib-save" ] || break
    sleep 0.01
done
for i in $(seq 1 1000); do
    [ -e "$WORK/kept.sgf.quib-save" ] || break
    sleep 0.01
done
SAVE_MS=$(($(now_ms) - start))
wait_stable
expect_message " Saved kept.sgf"
quit_quib
cp "$WORK/kept.sgf" "$WORK/new.sgf"
_differ() { ! cmp -s "$1" "$2"; }
check "the save writes a text of its own" _differ "$WORK/new.sgf" "$WORK/old.sgf"
echo "a save in place of the 1,000,000-move line took about $SAVE_MS ms"

old=0 new=0 torn=0 named=0
for round in $(seq 0 11); do
    cat "$WORK/old.sgf" > "$WORK/kept.sgf"  # in place: the hard link stays
    rm -f "$WORK/kept.sgf.quib-save"
    start_quib kept.sgf
    pid=$(quib_pid)
    name_save kept.sgf
    delay=$(awk -v ms="$SAVE_MS" -v r="$round" 'BEGIN { printf "%.3f", ms * r / 10 / 1000 }')
    _tmux send-keys -t "$SESSION" Enter
    sleep "$delay"
    kill -KILL "$pid" 2>/dev/null
    wait_exit >/dev/null
    end_quib
    if cmp -s "$WORK/kept.sgf" "$WORK/old.sgf"; then
        old=$((old + 1))
    elif cmp -s "$WORK/kept.sgf" "$WORK/new.sgf"; then
        new=$((new + 1))
    else
        torn=$((torn + 1))
        check "round $round: a torn file has its whole copy beside it" [ -f "$WORK/kept.sgf.quib-save" ]
    fi
    check "round $round: the file keeps its second name" \
        [ "$(stat -c %i "$WORK/kept.sgf") $(stat -c %i "$WORK/kept-link.sgf")" = "$INODE $INODE" ]
    if [ -e "$WORK/kept.sgf.quib-save" ]; then
        named=$((named + 1))
        check "round $round: the copy is the whole old text" cmp -s "$WORK/kept.sgf.quib-save" "$WORK/old.sgf"
        start_quib kept.sgf
        expect_message " An interrupted save left a whole copy in kept.sgf.quib-save"
        quit_quib
        check "round $round: the copy is left alone" cmp -s "$WORK/kept.sgf.quib-save" "$WORK/old.sgf"
    fi
done
echo "12 kills in a save in place: $old old, $new new, $torn torn with the whole copy named; $named copies named"

# A whole save afterwards leaves nothing beside the file: the temporary files of the
# copies that the kills cut short are gone too.
rm -f "$WORK/kept.sgf.quib-save"
cat "$WORK/old.sgf" > "$WORK/kept.sgf"
start_quib kept.sgf
name_save kept.sgf
keys Enter
quit_quib
check "the last save is whole" cmp -s "$WORK/kept.sgf" "$WORK/new.sgf"
check "nothing is left beside the file" \
    [ -z "$(find "$WORK" -name '.kept.sgf.*' -o -name 'kept.sgf.quib-save')" ]

# --- 2. The rename path: a kill leaves the file old or new, and at most a temporary
# file, which the next save onto the file removes; so it does with one of an ended
# process on this host, and it leaves one of a process that still runs.
cp "$WORK/old.sgf" "$WORK/renamed.sgf"
made=0
for round in 1 3 5 7 9; do
    cp "$WORK/old.sgf" "$WORK/renamed.sgf"
    start_quib renamed.sgf
    pid=$(quib_pid)
    name_save renamed.sgf
    delay=$(awk -v ms="$SAVE_MS" -v r="$round" 'BEGIN { printf "%.3f", ms * r / 10 / 1000 }')
    _tmux send-keys -t "$SESSION" Enter
    sleep "$delay"
    kill -KILL "$pid" 2>/dev/null
    wait_exit >/dev/null
    end_quib
    check "round $round: the renamed file is old or new" \
        eval 'cmp -s "$WORK/renamed.sgf" "$WORK/old.sgf" || cmp -s "$WORK/renamed.sgf" "$WORK/new.sgf"'
    # Each round's save removed the one that the round before left.
    [ -n "$(find "$WORK" -name '.renamed.sgf.quib-*')" ] && made=$((made + 1))
done
echo "5 kills on the rename path: $made left a temporary file"
host=$(hostname)
( exit 0 ) &
ended=$!
wait "$ended"
printf 'half a save' > "$WORK/.renamed.sgf.quib-$host-$ended.aB3dE9"
printf 'a save that runs' > "$WORK/.renamed.sgf.quib-$host-$$.aB3dE9"
start_quib renamed.sgf
name_save renamed.sgf
keys Enter
quit_quib
check "the save is whole" cmp -s "$WORK/renamed.sgf" "$WORK/new.sgf"
check "the left-overs of ended saves are gone" \
    [ "$(find "$WORK" -name '.renamed.sgf.quib-*' | wc -l)" = 1 ]
check "the file of a running save stays" [ -f "$WORK/.renamed.sgf.quib-$host-$$.aB3dE9" ]

# --- 3. A file changed on disk while quib has it open: the question, no, then yes.
printf '(;SZ[9]C[read])\n' > "$WORK/game.sgf"
start_quib game.sgf
printf '(;SZ[9]C[changed by another program])\n' > "$WORK/game.sgf"
name_save game.sgf
keys Enter
expect_message " game.sgf changed on disk since it was read.  Overwrite (y/N)?"
keys n Enter
check "no: the other program's text stays" grep -q 'changed by another program' "$WORK/game.sgf"
name_save game.sgf
keys Enter
expect_message " game.sgf changed on disk since it was read.  Overwrite (y/N)?"
keys y Enter
expect_message " Saved game.sgf"
quit_quib
check "yes: quib's text replaces it" grep -q 'Comment\[read\]' "$WORK/game.sgf"

# --- 4. A full disk: a small file system that the long form does not fit.
SMALL="$WORK/small"
mkdir "$SMALL"
_unmount() { umount "$SMALL" 2>/dev/null; }
trap 'status=$?; _unmount; _cleanup $status' EXIT
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=1m tmpfs "$SMALL" 2>/dev/null; then
    printf '(;SZ[9]C[the old game, which must survive])\n' > "$SMALL/full.sgf"
    cp "$SMALL/full.sgf" "$WORK/full-expected.sgf"
    start_quib old.sgf
    name_save small/full.sgf
    keys Enter
    expect_message " small/full.sgf exists.  Overwrite (y/N)?"
    keys y Enter
    expect_message " Error saving file: No space left on device.  Hit return."
    keys Enter
    check "the old file is whole" cmp -s "$SMALL/full.sgf" "$WORK/full-expected.sgf"
    check "no temporary file is left" [ "$(ls -A "$SMALL")" = full.sgf ]
    # In place, with a second name: the copy fits, the text does not.
    ln "$SMALL/full.sgf" "$SMALL/full-link.sgf"
    name_save small/full.sgf
    keys Enter
    expect_message " small/full.sgf exists.  Overwrite (y/N)?"
    keys y Enter
    expect_message " Error saving file: No space left on device.  Hit return."
    keys Enter
    quit_quib
    check "the file written in place is whole" cmp -s "$SMALL/full.sgf" "$WORK/full-expected.sgf"
    check "nothing is left beside it" [ "$(ls -A "$SMALL" | tr '\n' ' ')" = "full-link.sgf full.sgf " ]
    _unmount
else
    echo "no small file system can be mounted here (needs root): the full disk is not tried"
fi

# --- 5. A file that its user may write, in a folder that they may not: quib runs as
# another user, asks, and with a yes writes the file in place.
if [ "$(id -u)" = 0 ] && command -v runuser >/dev/null && id nobody >/dev/null 2>&1 &&
    ! runuser -u nobody -- test -x "$QUIB_BIN"; then
    echo "user nobody may not run $QUIB_BIN (a private folder): the folder that may not be written is not tried"
elif [ "$(id -u)" = 0 ] && command -v runuser >/dev/null && id nobody >/dev/null 2>&1; then
    RO=$(mktemp -d "${TMPDIR:-/tmp}/quib-ro.XXXXXX")
    chmod 755 "$RO"
    printf '(;SZ[9]C[theirs])\n' > "$RO/game.sgf"
    chown nobody "$RO/game.sgf"
    RO_INODE=$(stat -c %i "$RO/game.sgf")
    cat > "$WORK/as-nobody.sh" <<WRAP
#!/bin/bash
cd $(printf '%q' "$RO") && exec runuser -u nobody -- $(printf '%q' "$QUIB_BIN") "\$@"
WRAP
    chmod 755 "$WORK/as-nobody.sh"
    REAL_BIN=$QUIB_BIN
    QUIB_BIN="$WORK/as-nobody.sh"
    start_quib game.sgf
    QUIB_BIN=$REAL_BIN
    # runuser runs quib as its child: the harness reaps that quib too.
    pgrep -u nobody -f "$REAL_BIN" >> "$STARTED"
    name_save game.sgf
    keys Enter
    expect_message " game.sgf's folder is not writable.  Write in place without a copy (y/N)?"
    keys n Enter
    check "no: nothing is written" [ "$(cat "$RO/game.sgf")" = "(;SZ[9]C[theirs])" ]
    name_save game.sgf
    keys Enter
    expect_message " game.sgf's folder is not writable.  Write in place without a copy (y/N)?"
    keys y Enter
    expect_message " Saved game.sgf"
    quit_quib
    check "yes: the file is written in place" grep -q 'Comment\[theirs\]' "$RO/game.sgf"
    check "it is the same file" [ "$(stat -c %i "$RO/game.sgf")" = "$RO_INODE" ]
    check "nothing else is in the folder" [ "$(ls -A "$RO")" = game.sgf ]
    rm -rf "$RO"
else
    echo "no root or no user nobody: the folder that may not be written is not tried"
fi

finish
