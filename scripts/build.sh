#!/usr/bin/env bash
# Builds the app into build/ (optimised, with the benchmarks).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOOKAR_TESTS=OFF >/dev/null
cmake --build "$root/build" -j "$(nproc)"
