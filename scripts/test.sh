#!/usr/bin/env bash
# Builds quib and runs every test: the unit and corpus tests and the terminal tests
# on a normal build, the same again with AddressSanitizer and UndefinedBehaviorSanitizer,
# and the fuzz targets for a bounded time seeded from the corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
corpus=../shared/corpus
fuzz_seconds=${QUIB_FUZZ_SECONDS:-60}

echo "== build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DQUIB_SANITIZE=ON -DQUIB_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs"

fuzzers=$(ls fuzz/*.cpp 2>/dev/null || true)
if [ -n "$fuzzers" ]; then
    echo "== fuzz for ${fuzz_seconds} s each"
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQUIB_FUZZ=ON -DQUIB_BENCH=OFF >/dev/null
    cmake --build build-fuzz -j "$jobs"
    seeds=$(mktemp -d)
    trap 'rm -rf "$seeds"' EXIT
    find "$corpus" -name '*.sgf' -size -200k -exec cp {} "$seeds/" \; 2>/dev/null || true
    for src in $fuzzers; do
        name=$(basename "$src" .cpp)
        work=$(mktemp -d)
        cp "$seeds"/* "$work/" 2>/dev/null || true
        echo "-- $name"
        "build-fuzz/$name" -max_total_time="$fuzz_seconds" -max_len=65536 -timeout=20 \
            -rss_limit_mb=4096 -print_final_stats=1 "$work" 2>&1 | tail -n 15
        status=${PIPESTATUS[0]}
        rm -rf "$work"
        [ "$status" -eq 0 ] || { echo "fuzz target $name failed"; exit 1; }
    done
fi
echo "== all tests passed"
