#!/usr/bin/env bash
# Renders the pictures README shows, with the renderer, the benchmark and the player of an existing
# build (run scripts/main.sh and scripts/setup.sh ffglplay ffglbench first). Grain follows the
# plugin's clock, which ffglrender runs on the host time, so every run gives the same pictures;
# the benchmark's chart is the one that differs from run to run.
#
#   bash scripts/readme-pictures.sh            renders every picture into docs/images
#   bash scripts/readme-pictures.sh --check    renders the still pictures into a scratch folder
#                                              and fails unless their pixels are README's
#
# FFGLRENDER names the renderer (default: the one in build/).
set -euo pipefail
cd "$(dirname "$0")/.."
export MESA_SHADER_CACHE_DISABLE=true
render=("${FFGLRENDER:-build/tools/ffglrender/ffglrender}" -y)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The engravings of the photograph, into folder $1.
render_stills() {
    local into=$1
    "${render[@]}" media/astronaut.png "$into/astronaut-engraved.png"
    "${render[@]}" --set Lines=60 --set Angle=45 media/astronaut.png "$into/astronaut-coarse-45.png"
    "${render[@]}" --set Invert=on --set Lines=90 --set Grain=0 media/astronaut.png \
        "$into/astronaut-inverted.png"
    "${render[@]}" --set Contrast=1 --set Angle=90 --set Mix=0.6 media/astronaut.png \
        "$into/astronaut-mix.png"
}

pixels() {
    ffmpeg -v error -i "$1" -f rawvideo -pix_fmt rgba - | sha256sum | cut -d' ' -f1
}

if [[ ${1:-} == --check ]]; then
    render_stills "$work"
    status=0
    for picture in "$work"/*.png; do
        name=$(basename "$picture")
        if [[ $(pixels "$picture") != $(pixels "docs/images/$name") ]]; then
            echo "docs/images/$name is not what this build renders: run scripts/readme-pictures.sh" >&2
            status=1
        fi
    done
    exit $status
fi

out=docs/images
mkdir -p "$out"
render_stills "$out"

# Motion reveal on hand-held footage: the source frame beside the engraved one, which shows the
# engraving only where the picture moves.
ffmpeg -v error -i media/cockatoo-640x360.mp4 -frames:v 50 "$work/in_%03d.png"
"${render[@]}" --fps 20 --set Motion_Mode=Motion --set Lines=90 "$work/in_%03d.png" "$work/out_%03d.png"
ffmpeg -v error -y -i "$work/in_040.png" -i "$work/out_040.png" -filter_complex hstack \
    "$out/cockatoo-motion-reveal.png"

# Debris of every material thrown by the same keyed figure (the photograph cut to a disc with
# alpha) moving fast across an empty stage, and sparks from the footage.
ffmpeg -v error -i media/astronaut.png -vf "scale=96:96,format=rgba,geq=r='r(X,Y)':g='g(X,Y)':b='b(X,Y)':a='if(lt(hypot(X-48,Y-48),46),255,0)'" \
    "$work/figure.png"
ffmpeg -v error -f lavfi -i "color=c=black@0.0:s=320x180:r=30:d=1,format=rgba" -i "$work/figure.png" \
    -filter_complex "[0][1]overlay=x='10+9*n':y=50:format=auto,format=rgba" -frames:v 24 \
    "$work/figure_%03d.png"
materials=("Fragment" "Solid" "Leaf Paper" "Water" "Viscous" "Gas Fire" "Light" "Sparks" \
    "Sand Dust" "Digital")
tiles=()
for index in "${!materials[@]}"; do
    "${render[@]}" --fps 30 --set Scope=Person --set Debris=1 --set "Material=${materials[$index]}" \
        --set Inertia=0 --set Lines=60 "$work/figure_%03d.png" "$work/material${index}_%03d.png"
    tiles+=(-i "$work/material${index}_020.png")
done
ffmpeg -v error -y -f lavfi -i "color=c=0x303840:s=1600x360" "${tiles[@]}" -filter_complex \
    "[1][2][3][4][5]hstack=5[top];[6][7][8][9][10]hstack=5[bottom];[top][bottom]vstack[sheet];[0][sheet]overlay=format=auto" \
    -frames:v 1 "$out/debris-materials.png"

# Two seconds of the footage keyed by luminance, as a host keys a subject: the bird is the
# person, and sparks fly off where it moves fast (shown over a dark backdrop).
ffmpeg -v error -i media/cockatoo-640x360.mp4 \
    -vf "select=between(n\,100\,139),format=rgba,lumakey=threshold=0:tolerance=0.5:softness=0.1" \
    -vsync 0 -start_number 1 "$work/keyed_%03d.png"
"${render[@]}" --fps 20 --set Scope=Person --set Material=Sparks --set Debris=1 --set Lines=90 \
    "$work/keyed_%03d.png" "$work/sparks_%03d.png"
ffmpeg -v error -y -f lavfi -i "color=c=0x202830:s=640x360" -i "$work/keyed_030.png" \
    -i "$work/sparks_030.png" \
    -filter_complex "[0]split[back1][back2];[back1][1]overlay[in];[back2][2]overlay[out];[in][out]hstack" \
    -frames:v 1 "$out/cockatoo-sparks.png"

# The hand-held footage at the plugin's defaults, with Inertia 0, 1 (the default) and 2: the
# camera's motion drives the inertia, and the lines must stay lines. Frames 8, 12 and 16 of the
# clip side by side, a row per inertia.
rows=()
for inertia in 0 1 2; do
    "${render[@]}" --frames 17 --set Inertia=$inertia media/cockatoo-640x360.mp4 \
        "$work/inertia${inertia}_%03d.png"
    ffmpeg -v error -y -i "$work/inertia${inertia}_009.png" -i "$work/inertia${inertia}_013.png" \
        -i "$work/inertia${inertia}_017.png" -filter_complex hstack=3 "$work/row${inertia}.png"
    rows+=(-i "$work/row${inertia}.png")
done
ffmpeg -v error -y "${rows[@]}" -filter_complex vstack=3 "$out/cockatoo-inertia.png"

# The benchmark's chart of a short run with the moving input, long enough for the program
# variants to be in use (2 s of timed frames per row and size, about two minutes on llvmpipe):
# its figures are this machine's at this moment, unlike the pictures above.
build/bench/ffglbench --cases standard --moving --sizes 640x360,1920x1080,3840x2160 \
    --seconds 2 --min-frames 5 --no-pass-times --plot "$out/ffglbench-ratios.svg" >/dev/null

# The player with its panel open, on a virtual X display of its own (needs ffglplay built:
# scripts/setup.sh ffglplay).
exec {display_pipe}<> <(:)
Xvfb -displayfd "$display_pipe" -screen 0 1280x800x24 -nolisten tcp &
xvfb=$!
trap 'kill "$xvfb"; rm -rf "$work"' EXIT
read -r -u "$display_pipe" display
DISPLAY=":$display" build/tools/ffglplay/ffglplay --lockstep --size 1100x560 --frames 60 \
    --set Lines=90 --screenshot "$out/ffglplay-panel.png" media/cockatoo-640x360.mp4 >/dev/null
