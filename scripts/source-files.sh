#!/usr/bin/env bash
# Prints the suite's C++ sources and headers (.h/.cpp under src, tests, bench
# and fuzz), one a line: the tracked ones in a git clone, else every one found.
set -euo pipefail
cd "$(dirname "$0")/.."
folders=(src tests bench fuzz)
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -- "${folders[@]/%//*.h}" "${folders[@]/%//*.cpp}"
else
    find "${folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) | sort
fi
