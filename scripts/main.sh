#!/usr/bin/env bash
# Sets up and builds, shows the plugin as a host sees it, then engraves the photograph that ships
# with the repository: media/astronaut.png -> media/astronaut-engraved.png.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what the main job runs: the plugin and the renderer.
bash scripts/setup.sh KorvoiVura ffglrender
export MESA_SHADER_CACHE_DISABLE=true
build/tools/ffglrender/ffglrender --list-params
echo
# -y: a run after the first replaces the picture, with the same bytes.
build/tools/ffglrender/ffglrender -y media/astronaut.png media/astronaut-engraved.png
echo "Wrote media/astronaut-engraved.png"
