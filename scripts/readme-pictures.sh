#!/usr/bin/env bash
# Renders the pictures README shows, with the renderer of an existing build (run scripts/main.sh
# first). Grain follows the plugin's clock, which ffglrender runs on the host time, so every run
# gives the same pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
export MESA_SHADER_CACHE_DISABLE=true
render=(build/tools/ffglrender/ffglrender -y)
out=docs/images
mkdir -p "$out"

"${render[@]}" media/astronaut.png "$out/astronaut-engraved.png"
"${render[@]}" --set Lines=60 --set Angle=45 media/astronaut.png "$out/astronaut-coarse-45.png"
"${render[@]}" --set Invert=on --set Lines=90 --set Grain=0 media/astronaut.png \
    "$out/astronaut-inverted.png"
"${render[@]}" --set Contrast=1 --set Angle=90 --set Mix=0.6 media/astronaut.png \
    "$out/astronaut-mix.png"
