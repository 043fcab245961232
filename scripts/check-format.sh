#!/usr/bin/env bash
# Fails when a C++ file of the suite differs from what clang-format makes of
# it with the repository's .clang-format. Fix with: clang-format -i FILE
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(bash scripts/source-files.sh)
clang-format --dry-run --Werror "${files[@]}"
echo "check-format: ${#files[@]} files formatted"
