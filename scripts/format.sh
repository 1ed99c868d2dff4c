#!/usr/bin/env bash
# Lays out every C++ file of the repository as .clang-format says.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files '*.cpp' '*.h' | xargs clang-format --style=file -i
