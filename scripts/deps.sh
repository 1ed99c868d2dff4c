#!/usr/bin/env bash
# Installs the Debian packages that quib needs to build and test, when missing.
set -euo pipefail
packages=(g++ clang libclang-rt-14-dev cmake ninja-build libncurses-dev libgtest-dev libbenchmark-dev tmux procps groff-base dpkg-dev clang-format gnugo)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q "${missing[@]}"
