#!/usr/bin/env bash
# Installs what is missing, builds from nothing with the address and
# undefined-behaviour sanitizers into build-asan/ and runs every test, then
# builds the programs and benchmarks with clang into build-clang/: the phone
# toolchain of this app is clang, so the code must build there too. Both
# builds treat warnings as errors.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
source "$root/scripts/generator.sh"

generator_for "$root/build-asan"
cmake -S "$root" -B "$root/build-asan" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug -DBOOKAR_SANITIZE=ON \
    -DBOOKAR_BENCH=OFF -DBOOKAR_WERROR=ON >/dev/null
cmake --build "$root/build-asan" -j "$(nproc)"
(cd "$root/build-asan" && ctest --output-on-failure -j "$(nproc)")

generator_for "$root/build-clang"
cmake -S "$root" -B "$root/build-clang" "${generator[@]}" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    -DBOOKAR_TESTS=OFF -DBOOKAR_WERROR=ON >/dev/null
cmake --build "$root/build-clang" -j "$(nproc)"
echo "test: the programs and benchmarks also build with clang"
