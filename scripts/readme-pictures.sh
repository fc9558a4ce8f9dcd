#!/usr/bin/env bash
# Renders the pictures README shows, with the renderer of an existing build (run scripts/main.sh
# first). Grain follows the clock, so each run differs slightly in its noise.
set -euo pipefail
cd "$(dirname "$0")/.."
export MESA_SHADER_CACHE_DISABLE=true
render=build/tools/ffglrender/ffglrender
out=docs/images
mkdir -p "$out"

"$render" media/astronaut.png "$out/astronaut-engraved.png"
"$render" --set Lines=60 --set Angle=45 media/astronaut.png "$out/astronaut-coarse-45.png"
"$render" --set Invert=on --set Lines=90 --set Grain=0 media/astronaut.png \
    "$out/astronaut-inverted.png"
"$render" --set Contrast=1 --set Angle=90 --set Mix=0.6 media/astronaut.png \
    "$out/astronaut-mix.png"

# Motion reveal on hand-held footage: the source frame beside the engraved one, which shows the
# engraving only where the picture moves.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ffmpeg -v error -i media/cockatoo-640x360.mp4 "$work/in_%03d.png"
"$render" --fps 20 --set Motion_Mode=Motion --set Lines=90 "$work/in_%03d.png" "$work/out_%03d.png"
ffmpeg -v error -y -i "$work/in_040.png" -i "$work/out_040.png" -filter_complex hstack \
    "$out/cockatoo-motion-reveal.png"
