#!/usr/bin/env bash
# The app's main job: builds the app and walks the chain of scenes from the
# boot scene, headless, with a fresh data folder. Extra arguments go to
# `bookar run` (e.g. --frames 600 --platform android).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" >/dev/null
data="$(mktemp -d)"

# --- analytics collector -------------------------------------------------
# The collector on loopback with a fresh database in the run's data folder and
# a secret made for this run, shared with the app through a file only the user
# can read. DataUpload is pointed at it by a content folder that replaces its
# scene file; `collector_args` carries both to `bookar run`.
collector_pid=""
collector_args=()
start_collector() {
    local random secret_file="$data/analytics-secret" overlay="$data/collector-content"
    random="$(head -c 300 /dev/urandom | LC_ALL=C tr -dc 'A-Za-z0-9')"
    (umask 077 && printf '%s' "${random:0:10}" >"$secret_file")
    "$root/build/bookar-collector" serve --host 127.0.0.1 --port 0 --database "$data/analytics.sqlite3" \
        --secret-file "$secret_file" >"$data/collector.log" 2>&1 &
    collector_pid=$!
    local url=""
    for _ in {1..50}; do
        url="$(sed -n 's/^collector: listening on //p' "$data/collector.log")"
        [[ -n "$url" ]] && break
        kill -0 "$collector_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [[ -z "$url" ]]; then
        echo "run.sh: the analytics collector did not start:" >&2
        cat "$data/collector.log" >&2
        return 1
    fi
    mkdir -p "$overlay/scenes"
    sed -E "s#(\"addScoreURL\": *\")[^\"]*#\\1$url?#" "$root/content/scenes/DataUpload.json" \
        >"$overlay/scenes/DataUpload.json"
    collector_args=(--content "$overlay" --analytics-secret-file "$secret_file")
}
stop_collector() {
    if [[ -n "$collector_pid" ]]; then
        kill "$collector_pid" 2>/dev/null || true
        wait "$collector_pid" 2>/dev/null || true
    fi
}
# -------------------------------------------------------------------------

trap 'stop_collector; rm -rf "$data"' EXIT
start_collector
"$root/build/bookar" run --data "$data" "${collector_args[@]}" --frames 120 --frame-time 0.0166667 "$@"
