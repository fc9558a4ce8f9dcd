#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the tools need, then builds everything
# into build/. Safe to run again: it installs only what is missing and rebuilds only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    cmake g++ make binutils pkg-config
    libglew-dev libgl-dev libegl-dev libglx-dev libx11-dev
    libegl-mesa0 libgl1-mesa-dri
    libgtest-dev glslang-tools
    libpng-dev libturbojpeg0-dev libwebp-dev libstb-dev nlohmann-json3-dev libcli11-dev
    libfontconfig-dev fonts-dejavu-core
    ffmpeg
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    if ((EUID != 0)); then
        sudo_cmd=(sudo)
    fi
    "${sudo_cmd[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends \
        "${missing[@]}"
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
