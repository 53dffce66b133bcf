#!/usr/bin/env bash
# Installs what is missing, checks the engine layer's include lines against
# its layers (platform/layers.txt), builds from nothing with the address and
# undefined-behaviour sanitizers into build-asan/, builds the programs and
# benchmarks with clang into build-clang/ (the phone toolchain of this app is
# clang, so the code must build there too; no debug information, which only
# costs time there), then runs every test on the sanitizer build. Both builds
# treat warnings as errors. Each phase prints its time as it ends, ctest last.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/generator.sh"

phase_start=$SECONDS
phase_done() {
    echo "test: $1 took $((SECONDS - phase_start)) s"
    phase_start=$SECONDS
}

"$root/scripts/install-deps.sh"
phase_done "installing packages"

python3 "$root/scripts/check-layers.py"

generator_for "$root/build-asan"
cmake -S "$root" -B "$root/build-asan" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug -DBOOKAR_SANITIZE=ON \
    -DBOOKAR_BENCH=OFF -DBOOKAR_WERROR=ON >/dev/null
cmake --build "$root/build-asan" -j "$(nproc)"
phase_done "the sanitizer build"

generator_for "$root/build-clang"
cmake -S "$root" -B "$root/build-clang" "${generator[@]}" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG=-g0 -DBOOKAR_TESTS=OFF -DBOOKAR_WERROR=ON >/dev/null
cmake --build "$root/build-clang" -j "$(nproc)"
phase_done "the clang build of the programs and benchmarks"

# ctest's closing lines are the summary and the time of this phase.
cd "$root/build-asan"
exec ctest --output-on-failure -j "$(nproc)"
