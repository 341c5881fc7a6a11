#!/usr/bin/env bash
# The compositor's tests built for WebAssembly and run by node through ctest: every kernel set the
# browser build holds (the WebAssembly SIMD ones) held to the scalar reference, and the renderer's
# frames to the plain reference, on the code the page runs. Configures build/web-tests with
# LUMI_WEB_TESTS=ON and the libraries of scripts/web-deps.sh (built once, then reused in seconds),
# builds test_web_compositor only (no pictures, no page) and runs ctest there.
#
#   scripts/web-kernel-tests.sh            # configure if needed, build, test
#   scripts/web-kernel-tests.sh --bench    # also build and run bench_web_kernels (a figure, slow)
#   scripts/web-kernel-tests.sh --build-only   # configure and build, run nothing (the test command
#                                              # runs ctest there itself)
#
# LUMI_WEB_TESTS_DIR overrides the tree (default build/web-tests); JOBS the parallel jobs
# (default: the processors this process may use, at most 6).
set -euo pipefail

say() { printf 'web-kernel-tests: %s\n' "$*" >&2; }
die() {
    say "error: $*"
    exit 1
}

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bench=0
build_only=0
while [ $# -gt 0 ]; do
    case "$1" in
    --bench) bench=1 ;;
    --build-only) build_only=1 ;;
    -h | --help)
        sed -n '2,14p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
        exit 0
        ;;
    *) die "unknown option $1 (try --help)" ;;
    esac
    shift
done

build=${LUMI_WEB_TESTS_DIR:-$repo/build/web-tests}
jobs=${JOBS:-$(nproc)}
if [ "$jobs" -gt 6 ]; then
    jobs=6
fi

# GoogleTest's sources, compiled here with Emscripten (a native libgtest cannot link into wasm).
"$repo/scripts/install-missing.sh" googletest

prefix=$("$repo/scripts/web-deps.sh" | tail -n 1)
toolchain="$prefix/lumirelle-web-toolchain.cmake"
[ -f "$toolchain" ] || die "web-deps.sh gave no toolchain file (prefix '$prefix')"

# A tree configured with another prefix's toolchain cannot switch: CMake fixes it at the first run.
configured_with=""
if [ -f "$build/CMakeCache.txt" ]; then
    configured_with=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$build/CMakeCache.txt")
fi
if [ -n "$configured_with" ] && [ "$configured_with" != "$toolchain" ]; then
    say "the libraries changed; configuring $build anew"
    rm -rf "$build"
fi
# The tests need no pictures; the benchmark reads those of the page's native build when there.
# Configured once: later runs only build, and ninja configures again by itself when a CMake file
# changed.
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMI_WERROR=ON \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DLUMI_WEB_TESTS=ON \
        -DLUMI_WEB_ASSETS="$repo/build/web-native/resources" >&2
fi
targets=(test_web_compositor)
if [ "$bench" = 1 ]; then
    targets+=(bench_web_kernels)
fi
cmake --build "$build" -j "$jobs" --target "${targets[@]}" >&2
if [ "$build_only" = 1 ]; then
    exit 0
fi
# Node runs the program (the toolchain's CMAKE_CROSSCOMPILING_EMULATOR); its own bound is in
# tests/webwasm/CMakeLists.txt.
ctest --test-dir "$build" --output-on-failure -L web/
if [ "$bench" = 1 ]; then
    node "$build/bench/web/bench_web_kernels.js"
fi
