#!/usr/bin/env bash
# The game in a browser: builds the pictures and sounds natively if they are not built yet, the
# browser build's libraries (scripts/web-deps.sh), the browser build itself (build/web), and
# serves it on http://127.0.0.1:8000 with the project's own small server (this machine only).
#
#   scripts/web.sh                 # build, then serve until Ctrl+C
#   scripts/web.sh --build-only    # build, do not serve
#   scripts/web.sh --bundle DIR    # build, then write DIR: the site for a static host, with its
#                                  # headers (platform/web/bundle.py)
#   scripts/web.sh --test          # build, then play it in headless Chromium and Firefox ESR
#                                  # (tests/web) and run the compositor's tests built for
#                                  # WebAssembly under node
#   scripts/web.sh --port 8080     # serve on another port
#   scripts/web.sh --assets DIR    # package a native build's resources folder (the test command
#                                  # hands it build/release/resources) instead of build/web-native
#
# LUMI_WEB_CACHE is where web-deps.sh keeps the libraries (see platform/web/deps/README.md).
set -euo pipefail

say() { printf 'web: %s\n' "$*" >&2; }
die() {
    say "error: $*"
    exit 1
}

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
port=8000
mode=serve
assets=""
bundle=""
while [ $# -gt 0 ]; do
    case "$1" in
    --build-only) mode=build ;;
    --test) mode=test ;;
    --bundle)
        [ $# -ge 2 ] || die "--bundle needs a folder"
        mode=bundle
        bundle=$2
        shift
        ;;
    --assets)
        [ $# -ge 2 ] || die "--assets needs a folder"
        assets=$2
        shift
        ;;
    --port)
        [ $# -ge 2 ] || die "--port needs a number"
        port=$2
        shift
        ;;
    -h | --help)
        sed -n '2,17p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
        exit 0
        ;;
    *) die "unknown option $1 (try --help)" ;;
    esac
    shift
done

# --- A port another program holds is said now, not after the whole build ---
if [ "$mode" = serve ]; then
    case "$port" in
    '' | *[!0-9]*) die "--port $port: not a number" ;;
    esac
    if ! python3 - "$port" <<'PYTHON' 2>/dev/null; then
import socket, sys
with socket.socket() as probe:
    probe.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    probe.bind(("127.0.0.1", int(sys.argv[1])))
PYTHON
        die "port $port on 127.0.0.1 is taken by another program: stop it, or pick another with --port"
    fi
fi

# --- What the page and its test need, installed when missing ---
packages=(python3 nodejs)
if [ "$mode" = test ]; then
    # The family's browser tests run in both engines: Debian's Chromium and Firefox ESR.
    packages+=(chromium firefox-esr)
    # npm may come with node from elsewhere; a working command is enough.
    command -v npm >/dev/null || packages+=(npm)
fi
"$repo/scripts/install-missing.sh" "${packages[@]}"

# --- The pictures and sounds: drawn by the native generator (cairo, LAME) ---
if [ -n "$assets" ]; then
    [ -f "$assets/manifest.json" ] || die "--assets $assets: no manifest.json there (build lumirelle_assets first)"
    assets=$(cd "$assets" && pwd)
else
    native="$repo/build/web-native"
    if [ ! -f "$native/resources/manifest.json" ] || [ ! -f "$native/build.ninja" ]; then
        "$repo/scripts/install-deps.sh"
        say "configuring the native asset build in $native"
        cmake -S "$repo" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMI_TESTS=OFF -DLUMI_BENCH=OFF >&2
    fi
    # Up to date in a moment when nothing changed; the generator runs again when its sources did.
    cmake --build "$native" --target lumirelle_assets >&2
    assets="$native/resources"
fi

# --- The browser build's libraries and the browser build ---
prefix=$("$repo/scripts/web-deps.sh" | tail -n 1)
[ -f "$prefix/lumirelle-web-toolchain.cmake" ] || die "web-deps.sh gave no toolchain file (prefix '$prefix')"
build="$repo/build/web"
toolchain="$prefix/lumirelle-web-toolchain.cmake"
# A tree configured with another prefix's toolchain cannot switch: CMake fixes it at the first run.
configured_with=""
if [ -f "$build/CMakeCache.txt" ]; then
    configured_with=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$build/CMakeCache.txt")
fi
if [ -n "$configured_with" ] && [ "$configured_with" != "$toolchain" ]; then
    say "the libraries changed; configuring $build anew"
    rm -rf "$build"
fi
# Testing, the same tree also builds the compositor's tests for WebAssembly (tests/webwasm), on the
# engine objects the page is built from: the site is the same either way.
web_tests=OFF
# A site ships with no address out unless its maker sets one (LUMI_MORE_APPS_URL, LUMI_RATING_URL);
# the tests' site has the maker's page a release would have, so a link out can be followed to its
# tab, and every other site is configured without it again.
more_apps_url=""
if [ "$mode" = test ]; then
    "$repo/scripts/install-missing.sh" googletest
    web_tests=ON
    more_apps_url="https://lumirelle.example/apps"
fi
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMI_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DLUMI_WEB_ASSETS="$assets" -DLUMI_WEB_TESTS="$web_tests" \
    -DLUMI_MORE_APPS_URL="$more_apps_url" >&2
cmake --build "$build" >&2
site="$build/site"
megabytes() { du -cb "$@" | tail -n 1 | awk '{ printf "%.1f MB", $1 / 1e6 }'; }
say "built $site: $(megabytes "$site/lumirelle.wasm") program; assets $(megabytes "$site"/lumirelle-common.data) common," \
    "$(megabytes "$site"/lumirelle-*-1.data) at density 1 and $(megabytes "$site"/lumirelle-*-2.data) at density 2," \
    "of them first $(megabytes "$site"/lumirelle-start-1.data) and $(megabytes "$site"/lumirelle-start-2.data)"

case "$mode" in
build) ;;
bundle)
    python3 "$repo/platform/web/bundle.py" --site "$site" --out "$bundle"
    say "$bundle is ready for a static host: its _headers file holds the headers to send"
    ;;
test)
    cd "$repo/tests/web"
    # puppeteer-core brings no browser: the test drives Debian's chromium and firefox-esr.
    npm ci --prefer-offline --no-audit --no-fund >&2
    LUMI_WEB_SITE="$site" node --test
    # The compositor's kernels and frames as the page runs them, under node (the test command runs
    # these itself, to count them).
    if [ -z "${LUMI_WEB_SKIP_KERNEL_TESTS:-}" ]; then
        ctest --test-dir "$build" --output-on-failure -L web/
    fi
    ;;
serve)
    say "serving on http://127.0.0.1:$port/ (Ctrl+C stops)"
    exec python3 "$repo/platform/web/serve.py" --root "$site" --port "$port"
    ;;
esac
