# Sourced by the build scripts. generator_for DIR sets `generator` to the
# CMake generator options for the build folder DIR: Ninja when it is
# installed (it builds this tree in about half the time Make takes), else
# CMake's default; a folder configured before keeps the generator it has.
generator_for() {
    generator=()
    [[ -f "$1/CMakeCache.txt" ]] && return 0
    if command -v ninja >/dev/null; then generator=(-G Ninja); fi
}
