#!/usr/bin/env bash
# The app's main job: builds the app, starts the local services it talks to on
# loopback (the geolocation service and the analytics collector) and runs a
# reader's whole session, headless: the chain from the boot scene to the menu,
# the play button, a tracked page and its solar-system scene (a planet picked,
# the Sun view again), the page put away (content/sessions/reader.json). A
# second start then uploads the totals the first one stored, which the
# collector accepts.
#
#   scripts/run.sh [--data DIR] [bookar run options...]
#
# --data DIR keeps the app's data folder there (default: the one `bookar run`
# uses, $XDG_DATA_HOME/bookar or ~/.local/share/bookar); the services' state
# (the collector's database, the secret, the logs) is kept in DIR/services.
# Other arguments go to the first start (e.g. --platform android); --input,
# --scene, --frames and --frame-time replace the session's own.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

data=""
arguments=()
while (($#)); do
    case "$1" in
        --data)
            [[ $# -ge 2 && -n "$2" ]] || { echo "run.sh: --data needs a folder" >&2; exit 2; }
            data="$2"
            shift 2
            ;;
        --data=*) data="${1#--data=}"; shift ;;
        *) arguments+=("$1"); shift ;;
    esac
done
if [[ -z "$data" ]]; then
    # The same rules as `bookar run` without --data.
    if [[ "${XDG_DATA_HOME:-}" == /* ]]; then
        data="$XDG_DATA_HOME/bookar"
    elif [[ -n "${HOME:-}" ]]; then
        data="$HOME/.local/share/bookar"
    else
        data="$PWD/bookar-data"
    fi
fi
mkdir -p "$data/services"
data="$(cd "$data" && pwd)"
services="$data/services"

echo "run.sh: building (scripts/build.sh)"
"$root/scripts/build.sh"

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

# start_service NAME ARGUMENTS...: starts build/bookar-NAME with the arguments
# (which ask for port 0, a free port of 127.0.0.1), its log in
# $services/NAME.log, and sets service_url to the address it announces with
# "listening on URL".
start_service() {
    local name="$1"
    shift
    local log="$services/$name.log"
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

# The collector keeps its database in the data folder; the secret, made for
# this run, is shared with the app through a file only the user can read.
secret_file="$services/analytics-secret"
random="$(head -c 300 /dev/urandom | LC_ALL=C tr -dc 'A-Za-z0-9')"
(umask 077 && printf '%s' "${random:0:10}" >"$secret_file")
database="$services/analytics.sqlite3"
start_service collector serve --host 127.0.0.1 --port 0 --database "$database" --secret-file "$secret_file"
point_scene DataUpload addScoreURL "$service_url?"

given() {
    local argument
    for argument in "${arguments[@]}"; do
        [[ "$argument" == "$1" || "$argument" == "$1="* ]] && return 0
    done
    return 1
}
# Exact frames of 0.02 s make the session the same on every run; a frame
# with a web request in flight also lasts 0.02 s of real time, so the local
# services' answers arrive.
session=()
given --input || given --scene || session+=(--input "$root/content/sessions/reader.json")
given --frames || session+=(--frames 900)
given --frame-time || session+=(--frame-time 0.02)
app=("$root/build/bookar" run --data "$data" --content "$content" --analytics-secret-file "$secret_file")

# Ctrl-C reaches the app too, which quits as its own quit does; the script
# then stops after it instead of going on to the next start.
interrupted=""
trap 'interrupted=1' INT TERM
echo "run.sh: first start: the reader's session"
"${app[@]}" "${session[@]}" "${arguments[@]}"
[[ -z "$interrupted" ]] || { echo "run.sh: interrupted; the data folder is $data" >&2; exit 130; }
echo "run.sh: second start: the upload of the stored totals"
"${app[@]}" --frame-time 0.02 --frames 150
echo "run.sh: the collector's totals ($database):"
"$root/build/bookar-collector" totals --database "$database"
echo "run.sh: the data folder is $data (settings, device record, gallery; services/ holds the collector's database and the logs)"
