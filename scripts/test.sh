#!/usr/bin/env bash
# Sets up, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export MESA_SHADER_CACHE_DISABLE=true
# A test without a limit of its own gets five minutes; on two cores every test takes less than
# half of its limit.
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 300
