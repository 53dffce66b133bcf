#!/usr/bin/env bash
# The app's main job: builds the app, starts the local services it talks to on
# loopback and walks the chain of scenes from the boot scene, headless, with a
# fresh data folder. Frames follow real time, since the services answer in real
# time. Extra arguments go to `bookar run` (e.g. --frames 600 --platform
# android); without --frames it runs 180 frames, 3 seconds.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" >/dev/null
work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# start_service NAME ARGUMENTS...: starts build/bookar-NAME on a free port of
# 127.0.0.1 (its log in $work/NAME.log) and sets service_url to the address
# it announces with "listening on URL".
start_service() {
    local name="$1"
    shift
    local log="$work/$name.log"
    "$root/build/bookar-$name" --port 0 "$@" >"$log" 2>&1 &
    local pid=$!
    pids+=("$pid")
    for _ in $(seq 200); do
        service_url="$(sed -n 's/^listening on //p' "$log")"
        [[ -n "$service_url" ]] && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    echo "run.sh: bookar-$name did not start:" >&2
    cat "$log" >&2
    return 1
}

# Scenes that name a service are copied into a content folder of their own,
# after the built-in one, with the service's address put in.
content="$work/content"
mkdir -p "$content/scenes"

start_service geolocation --table "$root/server/geolocation/places.json"
sed -E "s#(\"geolocationHost\": *\")[^\"]*#\1$service_url#" \
    "$root/content/scenes/CountryLoader.json" >"$content/scenes/CountryLoader.json"
grep -qF "$service_url" "$content/scenes/CountryLoader.json" ||
    { echo "run.sh: CountryLoader.json names no geolocationHost to point at $service_url" >&2; exit 1; }

frames=(--frames 180)
for argument in "$@"; do
    [[ "$argument" == --frames || "$argument" == --frames=* ]] && frames=()
done
"$root/build/bookar" run --data "$work/data" --content "$content" "${frames[@]}" "$@"
