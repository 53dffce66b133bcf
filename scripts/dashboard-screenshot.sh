#!/usr/bin/env bash
# Makes a picture of the collector's dashboard the way a browser shows it:
# starts build/bookar-collector on loopback over a fresh database, uploads a
# few weeks of made-up totals as the app signs them, and has headless
# Chromium take a screenshot of the page.
#
#   scripts/dashboard-screenshot.sh OUT.png     (after scripts/build.sh)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:?usage: dashboard-screenshot.sh OUT.png}"
collector="${BOOKAR_COLLECTOR:-$root/build/bookar-collector}"
[[ -x "$collector" ]] || { echo "dashboard-screenshot: no $collector (scripts/build.sh builds it)" >&2; exit 1; }
command -v chromium >/dev/null || { echo "dashboard-screenshot: chromium is not installed" >&2; exit 1; }

work="$(mktemp -d)"
pid=""
cleanup() {
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

secret="Scr33nShot"
printf '%s' "$secret" >"$work/secret"
"$collector" serve --database "$work/analytics.sqlite3" --port 0 --secret-file "$work/secret" >"$work/collector.log" 2>&1 &
pid=$!
url=""
for _ in $(seq 100); do
    url="$(sed -n 's/^collector: dashboard on //p' "$work/collector.log")"
    [[ -n "$url" ]] && break
    sleep 0.05
done
[[ -n "$url" ]] || { cat "$work/collector.log" >&2; exit 1; }

# The app's escaping of a value: a blank as "+", every other byte outside
# letters, digits and "-_.~" as %xx.
escape() {
    local text="$1" i c escaped=""
    for ((i = 0; i < ${#text}; i++)); do
        c="${text:i:1}"
        case "$c" in
            [A-Za-z0-9._~-]) escaped+="$c" ;;
            " ") escaped+="+" ;;
            *) escaped+="$(printf '%%%02x' "'$c")" ;;
        esac
    done
    printf '%s' "$escaped"
}

# upload MARKER COUNTRY DATE SECONDS OPENINGS SHARES
upload() {
    local timer
    timer="$(printf '%02d:%02d:%02d' $(($4 / 3600)) $(($4 / 60 % 60)) $(($4 % 60)))"
    local values=(bookar Android "$2" UNKNOWN "$1" "$timer" "$5" "Phone" "$3" "$6")
    local names=(AppName OS Country IP Marker Timer Counter Device Date Shared)
    local query="" joined="" i
    for i in "${!names[@]}"; do
        query+="&${names[i]}=$(escape "${values[i]}")"
        joined+="${values[i]}"
    done
    local hash
    hash="$(printf '%s' "$joined$secret" | md5sum | cut -d' ' -f1)"
    curl -sf "${url%/}/analytics?$query&hash=$hash" >/dev/null
}

pages=(SolarSystem Earth Mars Jupiter Europa Probe Car)
countries=(Germany France "United Kingdom" Spain Italy "")
# Every number is drawn in this shell, never in a subshell, so that the seed
# gives the same uploads on every run.
RANDOM=7
for day in $(seq 0 41); do
    date="$(date -u -d "2026-11-16 +$day days" +%Y%m%d)"
    uploads=$((2 + RANDOM % 4))
    for _ in $(seq "$uploads"); do
        page="${pages[RANDOM % ${#pages[@]}]}"
        country="${countries[RANDOM % ${#countries[@]}]}"
        openings=$((1 + RANDOM % 6))
        seconds=$((openings * (20 + RANDOM % 200)))
        shares=$((RANDOM % 3))
        printf -v time '%02d%02d%02d' $((RANDOM % 24)) $((RANDOM % 60)) $((RANDOM % 60))
        upload "$page" "$country" "$date$time" "$seconds" "$openings" "$shares"
    done
done

chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir="$work/profile" \
    --virtual-time-budget=10000 --window-size=1100,2150 --screenshot="$work/shot.png" "$url" 2>/dev/null
mv "$work/shot.png" "$out"
echo "dashboard-screenshot: $out"
