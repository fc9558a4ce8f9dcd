#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the tools need, then builds into build/:
# the targets named as arguments, or everything. Safe to run again: it installs only what is
# missing and rebuilds only what changed.
#
#   bash scripts/setup.sh [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/packages.sh

packages=(
    cmake g++ make binutils pkg-config
    libglew-dev libgl-dev libegl-dev libglx-dev libx11-dev
    libegl-mesa0 libgl1-mesa-dri
    libgtest-dev glslang-tools clang-format
    libpng-dev libturbojpeg0-dev libwebp-dev libstb-dev nlohmann-json3-dev libcli11-dev libexpat1-dev libfftw3-dev
    libfontconfig-dev fonts-dejavu-core
    ffmpeg
    libglfw3-dev libimgui-dev xvfb xdotool
)

install_packages "${packages[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build build -j"$(nproc)" "${targets[@]}"
