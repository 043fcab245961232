#!/usr/bin/env bash
# Sets up, builds and runs the suite's main job.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
build/bin/tessel-cli demo
