#!/usr/bin/env bash
# The app's main job: builds the app, starts the local services it talks to on
# loopback (the geolocation service and the analytics collector) and walks the
# chain of scenes from the boot scene, headless, with a fresh data folder.
# Frames follow real time, since the services answer in real time. Extra
# arguments go to `bookar run` (e.g. --frames 600 --platform android); without
# --frames it runs 180 frames, 3 seconds.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" >/dev/null
work="$(mktemp -d)"
data="$work/data"
mkdir -p "$data"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# start_service NAME ARGUMENTS...: starts build/bookar-NAME with the arguments
# (which ask for port 0, a free port of 127.0.0.1), its log in $work/NAME.log,
# and sets service_url to the address it announces with "listening on URL".
start_service() {
    local name="$1"
    shift
    local log="$work/$name.log"
    "$root/build/bookar-$name" "$@" >"$log" 2>&1 &
    local pid=$!
    pids+=("$pid")
    for _ in $(seq 200); do
        service_url="$(sed -n 's/^.*listening on //p' "$log")"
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
# point_scene SCENE FIELD VALUE: the copy of SCENE with the text FIELD set to VALUE.
point_scene() {
    sed -E "s#(\"$2\": *\")[^\"]*#\\1$3#" "$root/content/scenes/$1.json" >"$content/scenes/$1.json"
    grep -qF "\"$3\"" "$content/scenes/$1.json" ||
        { echo "run.sh: $1.json names no $2 to point at $3" >&2; exit 1; }
}

start_service geolocation --port 0 --table "$root/server/geolocation/places.json"
point_scene CountryLoader geolocationHost "$service_url"

# The collector gets a fresh database and a secret made for this run, shared
# with the app through a file only the user can read.
secret_file="$work/analytics-secret"
random="$(head -c 300 /dev/urandom | LC_ALL=C tr -dc 'A-Za-z0-9')"
(umask 077 && printf '%s' "${random:0:10}" >"$secret_file")
start_service collector serve --host 127.0.0.1 --port 0 --database "$work/analytics.sqlite3" \
    --secret-file "$secret_file"
point_scene DataUpload addScoreURL "$service_url?"

frames=(--frames 180)
for argument in "$@"; do
    [[ "$argument" == --frames || "$argument" == --frames=* ]] && frames=()
done
"$root/build/bookar" run --data "$data" --content "$content" --analytics-secret-file "$secret_file" \
    "${frames[@]}" "$@"
