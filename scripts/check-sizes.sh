#!/usr/bin/env bash
# Fails when a C++ file of the suite has more than 800 lines: split it first.
set -euo pipefail
cd "$(dirname "$0")/.."
limit=800
status=0
count=0
while IFS= read -r file; do
    count=$((count + 1))
    lines=$(wc -l <"$file")
    if [ "$lines" -gt "$limit" ]; then
        echo "check-sizes: $file has $lines lines (at most $limit)" >&2
        status=1
    fi
done < <(bash scripts/source-files.sh)
[ $status -eq 0 ] && echo "check-sizes: $count files of at most $limit lines"
exit $status
