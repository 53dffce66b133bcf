#!/usr/bin/env bash
# Installs what is missing, builds from nothing with the address and
# undefined-behaviour sanitizers into build-asan/, and runs every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DBOOKAR_SANITIZE=ON -DBOOKAR_BENCH=OFF >/dev/null
cmake --build "$root/build-asan" -j "$(nproc)"
cd "$root/build-asan"
ctest --output-on-failure -j "$(nproc)"
