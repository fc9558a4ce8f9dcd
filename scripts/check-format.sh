#!/usr/bin/env bash
# Fails, naming the files, unless every C++ source of the project is as clang-format writes it
# with the project's .clang-format. Big tables switch it off locally with "// clang-format off".
#
#   bash scripts/check-format.sh          lists the files that differ
#   bash scripts/check-format.sh --fix    rewrites them in place
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(find host toolkit framework effects platform release headless tools bench tests \
    -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
if [[ "${1:-}" == --fix ]]; then
    clang-format -i "${sources[@]}"
    exit 0
fi
# One run over every file: clang-format names each place that differs as FILE:LINE:COLUMN.
mapfile -t differing < <(clang-format --dry-run "${sources[@]}" 2>&1 |
    sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: \(warning\|error\): code should be clang-formatted.*/\1/p' |
    sort -u)
if ((${#differing[@]})); then
    printf 'not formatted: %s\n' "${differing[@]}" >&2
    echo "run: bash scripts/check-format.sh --fix" >&2
    exit 1
fi
echo "${#sources[@]} sources formatted"
