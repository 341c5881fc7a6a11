#!/usr/bin/env bash
# Takes the README's screenshots: builds the game (Release), plays scripts/demo.script headless
# through the runner, which visits every screen, and writes each shot reduced to 256 pixels wide
# into docs/screenshots/. Run it again after the art or a screen changes and commit the pictures.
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
answers="$(sed "s|@SHOTS@|$work/shots|g" "$root/scripts/demo.script" |
    SDL_AUDIODRIVER=dummy "$build/platform/lumirelle" --headless --script - --data-dir "$work/data" \
        --assets "$build/resources" --log "$work/log.txt")"
if grep -v '^ok$' <<<"$answers" >&2; then
    echo "screenshots: the demo script has lines the game refused (above)" >&2
    exit 1
fi
if grep -i 'missing asset' "$work/log.txt" >&2; then
    echo "screenshots: the game could not load some of its art (above)" >&2
    exit 1
fi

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
echo "$count screenshots in $out ($(du -ch "$out"/*.png | tail -n 1 | cut -f1) in all):"
ls "$out"
