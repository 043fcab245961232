#!/usr/bin/env bash
# Sets up, builds and runs the suite's main job: makes the sample image (once),
# its automatic menus in build/bin/menus, and a picture of one room of every
# menu set in build/sample/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default

cli=build/bin/tessel-cli
sample=build/sample/sample.smc
if [ ! -f "$sample" ]; then
    "$cli" sample build/sample
else
    echo "Using the sample image $sample"
    "$cli" menus "$sample" build/bin/menus
fi
"$cli" areas "$sample"
# One area of each menu set: ranch, town, mountain, road, house, mansion,
# church, shops, toolshed, barns, caves, workman, golden hen.
for area in 0 4 16 12 21 24 27 28 30 32 34 36 37 38 39 41 43 44; do
    "$cli" render "$sample" "$area" "build/sample/area-$area.png"
done
echo "Menus: $(ls build/bin/menus | grep -v -E '\.(zkm|bmp)$' | wc -l) compiled menus in build/bin/menus"

# Tessel itself on the sample image: in a window where there is a display;
# otherwise under a virtual one, saving a picture of its main window.
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    build/bin/Tessel "$sample"
else
    xvfb-run -a -s "-screen 0 1280x1024x24" \
        build/bin/Tessel "$sample" --screenshot build/sample/tessel.png
    echo "Tessel's main window on the sample image: build/sample/tessel.png"
fi
