#!/usr/bin/env bash
# The game for arm64 (a Raspberry Pi, an ARM laptop), made and played on this amd64 machine:
# cross-compiles the program with Debian's cross toolchain (cmake/toolchains/aarch64-linux-gnu.cmake),
# packages it as lumirelle_<version>_arm64.deb beside the lumirelle-data package of a native build
# (the pictures and sounds are the same on every processor), has lintian judge it, unpacks both and
# plays the unpacked arm64 program headless under qemu-aarch64 to the home screen, failing on any
# missing asset. Installs what is missing first (scripts/install-deps.sh, scripts/arm64-deps.sh --game).
#
#   scripts/arm64-package.sh               packages into build/arm64-packages
#   LUMI_ARM64_OUT=DIR scripts/...         somewhere else
#   LUMI_JOBS=N                            build jobs (default: all cores)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/install-deps.sh
scripts/arm64-deps.sh --game

jobs="${LUMI_JOBS:-$(nproc)}"
native="${LUMI_RELEASE_BUILD:-$root/build/release}"
# Not build/arm64, which the test command's engine-only arm64 build uses.
cross="$root/build/arm64-game"
out="${LUMI_ARM64_OUT:-$root/build/arm64-packages}"
started=$SECONDS
step() {
    printf '== %s (at %d s)\n' "$1" $((SECONDS - started))
}

step "native build: the pictures and sounds, and the data package"
cmake -S "$root" -B "$native" -G Ninja -DLUMI_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$native.configure.log" 2>&1 ||
    { cat "$native.configure.log"; exit 1; }
cmake --build "$native" -j "$jobs" --target lumirelle lumirelle_assets lumirelle_metainfo >/dev/null

step "arm64 build"
cmake -S "$root" -B "$cross" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/aarch64-linux-gnu.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMI_WERROR=ON -DLUMI_TESTS=OFF -DLUMI_BENCH=OFF \
    -DLUMI_NATIVE_ASSETS="$native/resources" >"$cross.configure.log" 2>&1 || { cat "$cross.configure.log"; exit 1; }
cmake --build "$cross" -j "$jobs" --target lumirelle lumirelle_metainfo >/dev/null

step "packages"
rm -rf "$out"
mkdir -p "$out"
scripts/debian-package.sh "$native" "$out/native" >/dev/null
data="$(ls "$out"/native/lumirelle-data_*_all.deb)"
program="$(scripts/debian-package.sh "$cross" "$out")"
mv "$data" "$out/"
data="$out/$(basename "$data")"
rm -rf "$out/native"
ls -l "$program" "$data"
if [ "$(dpkg-deb --field "$program" Architecture)" != arm64 ]; then
    echo "arm64-package: $program is not an arm64 package" >&2
    exit 1
fi

step "lintian"
# Every tag down to the pedantic ones, without their explanations.
findings="$(lintian --pedantic --display-experimental --display-level ">=pedantic" "$program" 2>/dev/null | grep -v "^N:" || true)"
if [ -n "$findings" ]; then
    echo "$findings"
    echo "arm64-package: lintian has something to say" >&2
    exit 1
fi
echo "lintian: nothing to say"

step "played under qemu-aarch64"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
dpkg-deb --extract "$program" "$work/root"
dpkg-deb --extract "$data" "$work/root"
printf 'wait 8\ndump -\nquit\n' >"$work/home.script"
# qemu runs the arm64 program with the arm64 C library and the other libraries from their
# multi-arch folders; SDL's sound driver plays nothing headless anyway.
SDL_AUDIODRIVER=dummy timeout 600 qemu-aarch64 -L /usr/aarch64-linux-gnu "$work/root/usr/games/lumirelle" \
    --headless --script "$work/home.script" --data-dir "$work/data" --log "$work/log.txt" >"$work/dump.json"
resources="$(cd "$work/root/usr/share/lumirelle/resources" && pwd -P)"
if ! grep -q "assets $resources," "$work/log.txt"; then
    echo "arm64-package: the program did not read the data package's pictures and sounds:" >&2
    head -n 5 "$work/log.txt" >&2
    exit 1
fi
if grep "missing asset" "$work/log.txt"; then
    echo "arm64-package: assets are missing" >&2
    exit 1
fi
if ! python3 -c 'import json, sys
state = json.load(open(sys.argv[1]))
sys.exit(0 if any(c.get("name") == "Main_Screen" for c in state["scene"]["children"]) else 1)' "$work/dump.json"; then
    echo "arm64-package: no home screen eight seconds in" >&2
    head -c 300 "$work/dump.json" >&2
    exit 1
fi
echo "the arm64 program played to the home screen with every asset"
step "done"
