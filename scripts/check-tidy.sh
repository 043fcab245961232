#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over every source file
# under src/, in parallel, with the compile commands of a build (BUILD_DIR,
# "build" by default: the default preset's, built first). Fails on any
# finding.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ ! -f "$build/compile_commands.json" ]; then
    echo "check-tidy: no $build/compile_commands.json; build the default preset first" >&2
    exit 2
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
jobs=$(nproc)
status=0
runner=$(command -v run-clang-tidy || command -v run-clang-tidy-14 || true)
if [ -n "$runner" ]; then
    "$runner" -p "$build" -j "$jobs" -quiet "$PWD/src/" >"$log" 2>&1 || status=$?
else
    git ls-files -- 'src/*.cpp' |
        xargs -P "$jobs" -n 4 clang-tidy -p "$build" --quiet >"$log" 2>&1 || status=$?
fi
# Only the findings and their context; not the count of suppressed warnings.
sed 's/\x1b\[[0-9;]*m//g' "$log" |
    grep -v -E '^[0-9]+ (warning|error)s? (and [0-9]+ (warning|error)s? )?generated\.$|^clang-tidy|^Suppressed|^Use -header-filter|^Running clang-tidy|^Enabled checks|^ +[a-z]+-[a-z-]+$|^$' || true
findings=$(sed 's/\x1b\[[0-9;]*m//g' "$log" | { grep -E ': (error|warning): ' || true; } | sort -u | wc -l)
if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
    echo "check-tidy: $findings findings" >&2
    exit 1
fi
echo "check-tidy: no findings under src/"
