#!/usr/bin/env bash
# Sets up, builds and runs every test: the formatting and file size checks,
# the ordinary build (warnings are errors in every build) with clang-tidy
# over src/, the same tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, then each fuzz target briefly (FUZZ_SECONDS
# each, 20 by default).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)

echo "== Formatting and file sizes =="
bash scripts/check-format.sh
bash scripts/check-sizes.sh

echo "== Ordinary build =="
cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default -j "$jobs"

echo "== clang-tidy =="
bash scripts/check-tidy.sh build

echo "== AddressSanitizer and UndefinedBehaviorSanitizer =="
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan -j "$jobs"

echo "== Fuzz targets =="
cmake --preset fuzz -DFUZZ_SECONDS="${FUZZ_SECONDS:-20}" >/dev/null
cmake --build --preset fuzz
ctest --preset fuzz -j "$jobs"
