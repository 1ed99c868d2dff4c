# The command line as Unix programs have it: --help and --version with or without a
# terminal, "--" before a file whose name begins with "-", and the configuration file
# beside the QUIB variable.
source "$(dirname "$0")/harness.sh" "$1"

# 1. Outside a terminal (input and output no terminal) -h, --help, -V and --version
# answer on standard output with status 0 and say nothing on the error stream; a bad
# option still meets the terminal check first, also with --help after it.
for arg in -h --help -V --version; do
    status=0
    "$QUIB_BIN" -s "$arg" < /dev/null > "$WORK/out" 2> "$WORK/err" || status=$?
    check "status 0 for $arg outside a terminal (status $status)" [ "$status" = 0 ]
    check "nothing on the error stream for $arg" [ ! -s "$WORK/err" ]
    case $arg in
        -V | --version)
            check "$arg prints 'quib 2.1' (it printed '$(cat "$WORK/out")')" \
                [ "$(cat "$WORK/out")" = "quib 2.1" ]
            ;;
        *)
            for line in "Usage: quib [opts] [files]" "-m filename " "-s " "-h, --help " \
                        "-V, --version " "-- " '$XDG_CONFIG_HOME/quib/config'; do
                check "$arg lists '$line'" grep -qF -- "$line" "$WORK/out"
            done
            check "$arg prints no ERROR line" bash -c "! grep -q ERROR '$WORK/out'"
            ;;
    esac
done
status=0
"$QUIB_BIN" -x --help < /dev/null > "$WORK/out" 2> "$WORK/err" || status=$?
check "a bad option before --help outside a terminal: status 1 (status $status)" [ "$status" = 1 ]
check "the terminal's message comes first" grep -q "needs a terminal" "$WORK/err"
check "and nothing on standard output" [ ! -s "$WORK/out" ]

# In a terminal --help is the same text and no screen is drawn.
start_quib --help
check "status 0 for --help in a terminal" [ "$(wait_exit)" = 0 ]
expect_screen_has "-V, --version"
expect_screen_has "[quib ended]"
check "nothing on the error stream" [ ! -s "$WORK/stderr" ]
end_quib

# 2. A record whose name begins with "-" opens after "--"; without it the name is a
# bad option.
printf '(;SZ[9]C[the game of the dash];B[cc]C[the first move];W[gg])\n' > "$WORK/-x.sgf"
start_quib -- -x.sgf
expect_screen_has "the game of the dash"
expect_screen_has "-x.sgf"
keys q
keys y Enter
check "status 0 after quitting" [ "$(wait_exit)" = 0 ]
end_quib
start_quib -x.sgf
check "status 2 for -x.sgf without --" [ "$(wait_exit)" = 2 ]
check "it is a bad option" grep -qx "ERROR: Bad option" "$WORK/stderr"
end_quib

# 3. The configuration file: its key table is in effect (+ steps forward), and the
# line that does not read is named with its file and line once the display is
# closed, not while it is up.
cp "$WORK/-x.sgf" "$WORK/game.sgf"
mkdir -p "$WORK/config/quib"
cat > "$WORK/config/quib/config" <<'CONFIG'
# + and - step forward and back
ASCCOM:q+-.,eb}{][gkijuwzxv!lm#^cdns&prf123467890X
ASCNIV
CONFIG
start_quib game.sgf
keys +
expect_screen_has "the first move"
check "no message while the display is up" [ ! -s "$WORK/stderr" ]
keys q
keys y Enter
check "status 0 after quitting" [ "$(wait_exit)" = 0 ]
check "the bad line is named after the display is closed (stderr: $(cat "$WORK/stderr"))" \
    [ "$(cat "$WORK/stderr")" = "$WORK/config/quib/config:3: Unknown option \"ASCNIV\"" ]
expect_screen_has "Thank you for using quib"
end_quib

# The QUIB variable wins over the file for the key table: + does nothing, = steps.
QUIB='_ASCCOM:q=_.,eb}{][gkijuwzxv!lm#^cdns&prf123467890X' start_quib game.sgf
keys +
expect_screen_has "the game of the dash"
keys =
expect_screen_has "the first move"
keys q
keys y Enter
check "status 0 after quitting" [ "$(wait_exit)" = 0 ]
end_quib

# No file at all: nothing said.
rm -r "$WORK/config"
start_quib game.sgf
keys q
keys y Enter
check "status 0 without a file" [ "$(wait_exit)" = 0 ]
check "nothing on the error stream without a file" [ ! -s "$WORK/stderr" ]
end_quib

finish
