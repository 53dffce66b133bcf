#!/usr/bin/env bash
# The app's main job: builds the app and walks the chain of scenes from the
# boot scene, headless, with a fresh data folder. Extra arguments go to
# `bookar run` (e.g. --frames 600 --platform android).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" >/dev/null
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
"$root/build/bookar" run --data "$data" --frames 120 --frame-time 0.0166667 "$@"
