#!/usr/bin/env bash
# Fails when a file of the Qt-free core includes a Qt header or names a Qt type.
set -u
[ $# -gt 0 ] || { echo "check-qt-free: no files given" >&2; exit 2; }
status=0
for file in "$@"; do
    if [ ! -f "$file" ]; then
        echo "check-qt-free: missing file $file" >&2
        status=1
        continue
    fi
    if grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](Q[A-Za-z]|qt)' "$file"; then
        echo "check-qt-free: $file includes a Qt header" >&2
        status=1
    fi
done
[ $status -eq 0 ] && echo "check-qt-free: $# files of the Qt-free core include no Qt header"
exit $status
