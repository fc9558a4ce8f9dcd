#!/usr/bin/env bash
# Cross-builds the Windows plugin (build-windows/plugins/KorvoiVura.dll), the Windows test host
# (build-windows/tools/ffglhost/ffglhost.exe) and the probe plugin with Debian's MinGW-w64
# toolchain. Debian has no GLEW for MinGW, so its static library is built from Debian's own GLEW
# source package, pinned below, inside build-windows/. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/packages.sh

build=build-windows
toolchain=$PWD/cmake/toolchains/mingw-w64-x86_64.cmake
glew_version=2.2.0-4
glew=$PWD/$build/glew-$glew_version

install_packages cmake make dpkg-dev g++-mingw-w64-x86-64-posix libstb-dev

if [[ ! -f $glew/install/lib/libglew32.a ]]; then
    enable_debian_sources glew
    rm -rf "$glew"
    mkdir -p "$glew"
    (cd "$glew" && apt-get source --only-source "glew=$glew_version")
    cmake -S "$glew/glew-${glew_version%-*}/build/cmake" -B "$glew/build" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_SHARED_LIBS=OFF -DBUILD_UTILS=OFF -DCMAKE_INSTALL_PREFIX="$glew/install"
    cmake --build "$glew/build" --target glew_s -j"${JOBS:-$(nproc)}"
    cmake --install "$glew/build"
fi

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DKORVO_BUILD_WINDOWS_HOST=ON -DGLEW_DIR="$glew/install/lib/cmake/glew"
cmake --build "$build" -j"${JOBS:-$(nproc)}"
