#!/usr/bin/env bash
# Checks that the browser build decodes the game's pictures into the same pixels as the desktop:
# every PNG of the native asset build, in straight and premultiplied RGBA, through the desktop
# codec (engine_pictures on libpng) and through the browser's (engine/src/backends/sdlimage on
# SDL_image) run under node. Run scripts/web.sh --build-only first; exits 1 on any difference.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
native="$repo/build/web-native"
web="$repo/build/web"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

prefix=$("$repo/scripts/web-deps.sh" | tail -n 1)
cmake --build "$native" --target engine_pictures >&2
# Node's fetch cannot read a file path: emcc's loader then reads the .wasm from disk itself.
export NODE_PATH=/usr/share/nodejs
em++ -std=c++20 -O2 -DLUMI_WEB_CODEC -I"$repo/engine/src/backends/sdlimage/include" -I"$repo/engine/include" -I"$prefix/include" \
    -I"$prefix/include/SDL2" "$repo/tests/web/codec-check.cpp" "$repo/engine/src/backends/sdlimage/SdlImageCodec.cpp" \
    "$web/engine/libengine.a" "$prefix/lib/libSDL2_image.a" "$prefix/lib/libSDL2.a" \
    -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -o "$work/web-codec.js"
g++ -std=c++20 -O2 -I"$repo/engine/include" -I"$repo/engine/src/backends/pictures/include" \
    "$repo/tests/web/codec-check.cpp" "$native/engine/libengine_pictures.a" "$native/engine/libengine.a" \
    $(pkg-config --libs libpng libtiff-4 pugixml zlib) -o "$work/desktop-codec"

mapfile -t pictures < <(find "$native/resources" -maxdepth 1 -name '*.png' ! -name 'contact_sheet*' | sort)
[ ${#pictures[@]} -gt 0 ] || { echo "codec-check: no pictures in $native/resources" >&2; exit 1; }
"$work/desktop-codec" "${pictures[@]}" >"$work/desktop.txt"
node --no-experimental-fetch "$work/web-codec.js" "${pictures[@]}" >"$work/web.txt"
if ! cmp -s "$work/desktop.txt" "$work/web.txt"; then
    echo "codec-check: the browser decodes these pictures differently (desktop <, browser >):" >&2
    diff "$work/desktop.txt" "$work/web.txt" | head -20 >&2
    exit 1
fi
if grep -q ' fail ' "$work/desktop.txt"; then
    echo "codec-check: some pictures do not decode at all:" >&2
    grep ' fail ' "$work/desktop.txt" >&2
    exit 1
fi
echo "codec-check: ${#pictures[@]} pictures, straight and premultiplied, the same pixels in the browser build"
