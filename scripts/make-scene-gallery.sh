#!/usr/bin/env bash
# Makes docs/scenes/NAME.png, one picture of each shipped scene, from the
# program's own frames: each page scene with its page held at a reading pose
# (docs/solar-system-page.json), the start-up scenes as the chain from boot
# shows them (the native dialogs over the frame, the permission requests left
# for the reader to answer), the menu once its buttons are in.
#
#   scripts/make-scene-gallery.sh [BOOKAR]    # default build/bookar (scripts/build.sh makes it)
#
# The pictures are 960 x 540; the README's gallery shows them.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bookar=${1:-$root/build/bookar}
if [[ ! -x $bookar ]]; then
    echo "make-scene-gallery: no program at $bookar (scripts/build.sh builds build/bookar)" >&2
    exit 1
fi
out=$root/docs/scenes
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shoot NAME FRAME [bookar run options...]: frame FRAME of a fresh run, as docs/scenes/NAME.png.
shoot() {
    local name=$1 frame=$2
    shift 2
    "$bookar" run --data "$work/data-$name" --frame-time 0.02 --frames $((frame + 1)) --screen 960x540 \
        --screenshot "$frame:$out/$name.png" "$@" > "$work/$name.log" 2>&1 ||
        { echo "make-scene-gallery: $name failed:" >&2; cat "$work/$name.log" >&2; return 1; }
    echo "$out/$name.png"
}

# The page named NAME at the reading pose of docs/solar-system-page.json, from frame 0.
page() {
    local file=$work/page-$1.json
    sed "s/\"SolarSystem\"/\"$1\"/" "$root/docs/solar-system-page.json" > "$file"
    [[ $1 == SolarSystem ]] || sed -i '/SpeedSlider/d; s/]},$/]} ]/' "$file"
    echo "$file"
}

shoot boot 3 --scene boot
shoot CountryLoader 8 --scene CountryLoader
shoot DataUpload 15 --scene boot
shoot CameraPermission 40 --scene boot --tap camera
shoot PhotoPermission 95 --scene boot --tap storage
shoot menu 150 --scene menu
shoot ARScene 50 --scene ARScene
for scene in SolarSystem Earth Mars Jupiter Europa Probe Car; do
    shoot "$scene" 150 --scene "$scene" --input "$(page "$scene")"
done
