#!/usr/bin/env bash
# Takes the README's screenshots: builds the game (Release), plays scripts/demo.script headless
# through the runner, which visits every screen, and writes each shot reduced to 256 pixels wide
# into docs/screenshots/; then plays it again at density 2 and puts the same part of the spa at
# both densities side by side in docs/screenshots/density.png (the density-1 pixels enlarged, so
# both show the face at one size). Run it again after the art or a screen changes and commit the
# pictures.
#
#   scripts/screenshots.sh            into docs/screenshots/
#   LUMI_SHOTS_OUT=DIR scripts/...    somewhere else
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/install-deps.sh

out="${LUMI_SHOTS_OUT:-$root/docs/screenshots}"
width="${LUMI_SHOTS_WIDTH:-256}"
build="${LUMI_RELEASE_BUILD:-$root/build/measure}"

# Warnings are the test build's business (scripts/test.sh); this build only has to run.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMI_WERROR=OFF -DLUMI_TESTS=OFF \
    -DLUMI_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target lumirelle lumirelle_assets >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/shots"

# A fresh data folder, so the run starts as a first start does. Every command answers one line.
play_demo() { # DENSITY SHOTS
    mkdir -p "$2"
    local answers
    answers="$(sed "s|@SHOTS@|$2|g" "$root/scripts/demo.script" |
        SDL_AUDIODRIVER=dummy "$build/platform/lumirelle" --headless --density "$1" --script - \
            --data-dir "$work/data-$1" --assets "$build/resources" --log "$work/log-$1.txt")"
    if grep -v '^ok$' <<<"$answers" >&2; then
        echo "screenshots: the demo script has lines the game refused (above)" >&2
        exit 1
    fi
    if grep -i 'missing asset' "$work/log-$1.txt" >&2; then
        echo "screenshots: the game could not load some of its art (above)" >&2
        exit 1
    fi
}
play_demo 1 "$work/shots"
play_demo 2 "$work/shots-2"

mkdir -p "$out"
count=0
for shot in "$work"/shots/*.png; do
    convert "$shot" -resize "${width}x" -strip -define png:compression-level=9 "$out/$(basename "$shot")"
    count=$((count + 1))
done
if [ "$count" -eq 0 ]; then
    echo "screenshots: the demo script took no shots" >&2
    exit 1
fi
# The eye and the mask of the spa, 192 x 192 points: at density 1 enlarged without smoothing (each
# pixel a 2 x 2 block), beside the same points at density 2.
convert \( "$work/shots/04-spa.png" -crop 192x192+288+300 +repage -filter point -resize 384x384 \) \
    \( -size 8x384 xc:white \) \( "$work/shots-2/04-spa.png" -crop 384x384+576+600 +repage \) \
    +append -strip -define png:compression-level=9 "$out/density.png"
echo "$count screenshots in $out ($(du -ch "$out"/*.png | tail -n 1 | cut -f1) in all):"
ls "$out"
