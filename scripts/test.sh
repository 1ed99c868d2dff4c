#!/usr/bin/env bash
# Builds quib and runs every test: the unit and corpus tests and the terminal tests
# on a normal build, the same again with AddressSanitizer and UndefinedBehaviorSanitizer,
# and the fuzz targets for a bounded time seeded from the repository's records, from
# fuzz/seeds and from the corpus. The corpus lies beside the repository
# (../shared/corpus); without it the tests over it are skipped, and the closing line
# counts them as such.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
corpus=../shared/corpus
fuzz_seconds=${QUIB_FUZZ_SECONDS:-60}
[ -d "$corpus" ] || echo "corpus not found at $corpus: corpus tests skipped"

echo "== build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
# Runs ctest in a build folder and adds its counts of tests to the summary: all, failed
# and skipped. ctest counts a skipped test among the passed ones and lists it after the
# summary as "N - name (Skipped)".
run_ctest() {
    local log counts skipped
    log=$(mktemp)
    local status=0
    ctest --test-dir "$1" --output-on-failure -j "$jobs" | tee "$log" || status=$?
    counts=$(sed -n 's/.* tests passed, \([0-9]*\) tests failed out of \([0-9]*\)$/\2 \1/p' "$log")
    skipped=$(grep -c '^[[:space:]]*[0-9][0-9]* - .* (Skipped)$' "$log" || true)
    [ -n "$counts" ] && echo "$counts $skipped" >> "$summary"
    rm -f "$log"
    return "$status"
}
# Fails when a quib of this checkout's builds still runs after its tests: each test
# ends what it started, and one left behind would run on after the command.
check_none_left() {
    local top left="" d exe
    top=$(pwd -P)
    for d in /proc/[0-9]*; do
        exe=$(readlink "$d/exe" 2>/dev/null) || continue
        case "$exe" in "$top"/build*/quib | "$top"/build*/"quib (deleted)") left="$left ${d#/proc/}" ;; esac
    done
    [ -z "$left" ] && return 0
    echo "quib processes left running by the tests:$left"
    ps -o pid,ppid,stat,pcpu,etime,args -p "${left# }" || true
    kill -KILL $left 2>/dev/null || true
    return 1
}
run_ctest build
check_none_left

echo "== build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DQUIB_SANITIZE=ON -DQUIB_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
run_ctest build-asan
check_none_left

fuzzers=$(ls fuzz/*.cpp 2>/dev/null || true)
if [ -n "$fuzzers" ]; then
    echo "== fuzz for ${fuzz_seconds} s each"
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQUIB_FUZZ=ON -DQUIB_BENCH=OFF >/dev/null
    cmake --build build-fuzz -j "$jobs"
    seeds=$(mktemp -d)
    trap 'rm -rf "$seeds" "$summary"' EXIT
    # The records of the repository, named by their paths so that none hides another,
    # and the corpus when it is there.
    find examples tests -name '*.sgf' -size -200k | while IFS= read -r f; do
        cp "$f" "$seeds/$(printf '%s' "$f" | tr / _)"
    done
    [ -d "$corpus" ] && find "$corpus" -name '*.sgf' -size -200k -exec cp {} "$seeds/" \;
    for src in $fuzzers; do
        name=$(basename "$src" .cpp)
        work=$(mktemp -d)
        mkdir "$work/in" "$work/crash"
        cp "$seeds"/* "$work/in/" 2>/dev/null || true
        # Seeds of the target's own: the inputs that reach its files and keys.
        cp fuzz/seeds/"$name"/* "$work/in/" 2>/dev/null || true
        echo "-- $name"
        status=0
        "build-fuzz/$name" -max_total_time="$fuzz_seconds" -max_len=65536 -timeout=20 \
            -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$work/crash/" \
            "$work/in" > "$work/log" 2>&1 || status=$?
        if [ "$status" -ne 0 ]; then
            tail -n 80 "$work/log"
            for f in "$work"/crash/*; do
                [ -f "$f" ] && { echo "input that failed (base64):"; base64 "$f" | head -c 20000; echo; }
            done
            echo "fuzz target $name failed"
            exit 1
        fi
        tail -n 6 "$work/log"
        rm -rf "$work"
    done
fi
total=$(awk '{ n += $1 } END { print n + 0 }' "$summary")
failed=$(awk '{ n += $2 } END { print n + 0 }' "$summary")
skipped=$(awk '{ n += $3 } END { print n + 0 }' "$summary")
echo "== all tests passed"
if [ "$skipped" -gt 0 ]; then
    echo "$((total - failed - skipped)) passed, $failed failed, $skipped skipped"
else
    echo "$((total - failed)) passed, $failed failed"
fi
