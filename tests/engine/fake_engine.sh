#!/bin/sh
# A GTP engine of our own for the tests: answers from a table, and in the mode named
# by the first argument fails in one way when asked for a move:
#   ok       answers every command
#   refuse   answers "?" to genmove, reg_genmove and final_status_list
#   die      ends without an answer
#   hang     stops answering and reading (and so never hears quit)
#   garbage  writes a line that is no GTP answer
#   silent   ends at once, before any answer
#   noload   as ok, but does not list loadsgf
#   kata     as ok, and streams kata-analyze (win rate 0.25, lead -3.5 for the side to
#            move) until the next command
#   lz       as ok, and streams lz-analyze (win rate 6000 of 10000) likewise
# Every command read is appended to the file $FAKE_LOG when it is set. The moves are
# the words of $FAKE_MOVES (C3 by default), one for each genmove, the last one over
# again; reg_genmove gives the next without playing it. The dead stones: $FAKE_DEAD.
# estimate_score gives the word of $FAKE_SCORES for the number of plays since
# clear_board (the first for none, the last one over again), else B+2.5.
mode=${1:-ok}
log=${FAKE_LOG:-/dev/null}
played=0
plays=0
score() {
    [ -z "$FAKE_SCORES" ] && { echo "B+2.5 (upper bound: 3.5, lower: 1.5)"; return; }
    i=0
    for s in $FAKE_SCORES; do
        last=$s
        [ $i -eq $plays ] && break
        i=$((i + 1))
    done
    echo "$last"
}
# The move of the genmove after the ones played.
next_move() {
    i=0
    for m in ${FAKE_MOVES:-C3}; do
        last=$m
        [ $i -eq $played ] && break
        i=$((i + 1))
    done
    echo "$last"
}
echo "fake engine starting in mode $mode" >&2
[ "$mode" = silent ] && exit 3
answer() { printf '= %s\n\n' "$1"; }
while IFS= read -r line; do
    line=$(printf '%s' "$line" | tr -d '\r')
    echo "$line" >> "$log"
    set -- $line
    case "$1" in
    protocol_version) answer 2 ;;
    name) answer "Fake" ;;
    list_commands)
        printf '= protocol_version\nname\nlist_commands\nboardsize\nclear_board\nkomi\nplay\n'
        printf 'genmove\nreg_genmove\nfinal_status_list\nestimate_score\nquit\n'
        [ "$mode" != noload ] && printf 'loadsgf\n'
        [ "$mode" = kata ] && printf 'kata-analyze\n'
        [ "$mode" = lz ] && printf 'lz-analyze\n'
        printf '\n' ;;
    genmove|reg_genmove|final_status_list)
        case "$mode" in
        refuse) printf '? cannot do that\n\n' ;;
        die) exit 1 ;;
        hang) exec sleep 600 ;;
        garbage) printf 'this is no answer\n\n' ;;
        *) case "$1" in
           final_status_list) answer "${FAKE_DEAD:-}" ;;
           genmove) answer "$(next_move)"; played=$((played + 1)) ;;
           *) answer "$(next_move)" ;;
           esac ;;
        esac ;;
    clear_board) plays=0; answer "" ;;
    play) plays=$((plays + 1)); answer "" ;;
    undo) plays=$((plays - 1)); answer "" ;;
    estimate_score) answer "$(score)" ;;
    kata-analyze|lz-analyze)
        printf '=\n'
        if [ "$1" = kata-analyze ]; then
            printf 'info move D4 visits 10 winrate 0.30 scoreLead -3.0 order 0 pv D4\n'
            printf 'info move D4 visits 20 winrate 0.25 scoreLead -3.5 order 0 pv D4 info move C3 visits 5 winrate 0.9 scoreLead 9 order 1 pv C3\n'
        else
            printf 'info move D4 visits 20 winrate 6000 prior 100 order 0 pv D4 info move C3 visits 5 winrate 100 order 1 pv C3\n'
        fi
        IFS= read -r line
        echo "$line" >> "$log"
        printf '\n= 2\n\n' ;;
    quit) answer ""; exit 0 ;;
    *) answer "" ;;
    esac
done
