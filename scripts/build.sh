#!/usr/bin/env bash
# Builds the app into build/ (optimised, with the benchmarks).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
source "$root/scripts/generator.sh"
generator_for "$root/build"
cmake -S "$root" -B "$root/build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOOKAR_TESTS=OFF >/dev/null
cmake --build "$root/build" -j "$(nproc)"
