#!/usr/bin/env bash
# Installs the dashboard's charting library into web/node_modules, at the
# versions web/package-lock.json locks (npm ci, no install scripts run), when
# it is missing or older than the lock. Safe to run again, also from several
# builds at once; the build runs it when it needs the library. Installs npm
# (Debian's package) when the machine has none.
set -euo pipefail
web="$(cd "$(dirname "${BASH_SOURCE[0]}")/../web" && pwd)"
stamp="$web/node_modules/.installed"

installed() { [[ -f "$stamp" && "$stamp" -nt "$web/package.json" && "$stamp" -nt "$web/package-lock.json" ]]; }
installed && exit 0

if ! command -v npm >/dev/null; then
    echo "install-web-deps: installing npm"
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends npm
fi

# One install at a time; whoever waited finds it done.
exec 9<"$web"
flock 9
installed && exit 0
echo "install-web-deps: npm ci in $web"
(cd "$web" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
touch "$stamp"
