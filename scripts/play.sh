#!/usr/bin/env bash
# Builds the game and plays it: in a window when there is a display, otherwise a short scripted
# demo without one, whose screenshots land in a folder this script names at the end.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/install-deps.sh

build="$root/build/play"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMI_TESTS=OFF -DLUMI_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target lumirelle

game="$build/platform/lumirelle"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$game" "$@"
fi

shots="${LUMI_SHOTS:-$root/build/demo-shots}"
mkdir -p "$shots"
echo "No display found: playing the scripted demo headless."
sed "s|@SHOTS@|$shots|g" "$root/scripts/demo.script" | "$game" --headless --script - --data-dir "$root/build/demo-data" "$@" >/dev/null
echo "Demo screenshots written to: $shots"
ls "$shots"
