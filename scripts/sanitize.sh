#!/usr/bin/env bash
# The sanitizer job: builds everything into build-sanitize/ with AddressSanitizer (leaks
# included), UndefinedBehaviorSanitizer and libstdc++'s assertions, then runs every test under
# them; ffglcheck's sanitizer test runs among them. Any report fails the run. Leaks inside the GL
# driver are the only ones let through, by scripts/lsan-suppressions.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

# intercept_tls_get_addr=0: the runtime's record of a library's dynamic thread-local block guesses
# its bounds from a header that this C library no longer writes, and LeakSanitizer's tracer then
# scans a bogus range at exit and crashes ("Tracer caught signal 11", after "DTLS ... at
# 0x000000000ed1-0x001800001fd3" in its thread log). Without the record those blocks go unscanned,
# which can only add leak reports, never hide one.
export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0"
export MESA_SHADER_CACHE_DISABLE=true

# -O1 keeps the instrumented tests quick without losing the stack traces.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DKORVO_SANITIZE=ON
# Test discovery runs the instrumented test programs while building, hence the options above.
cmake --build build-sanitize -j"$(nproc)"
# A test without a limit of its own gets five minutes; on two cores every test takes less than
# half of its limit.
ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)" --timeout 300
