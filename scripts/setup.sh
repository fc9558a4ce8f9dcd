#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the tools need, then builds into build/:
# the targets named as arguments, or everything. Safe to run again: it installs only what is
# missing and rebuilds only what changed.
#
#   bash scripts/setup.sh [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/packages.sh
source scripts/lib/build-packages.sh

install_packages "${build_packages[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build build -j"${JOBS:-$(nproc)}" "${targets[@]}"
