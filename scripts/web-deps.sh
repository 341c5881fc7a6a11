#!/usr/bin/env bash
# Builds the browser build's libraries once: SDL2, SDL2_image (PNG only, through its bundled
# decoder), SDL2_mixer (MP3 only, through its bundled dr_mp3), pugixml, zlib and the grown-up
# screens' text stack (FreeType, HarfBuzz, FriBidi), as static Emscripten libraries compiled from
# Debian's own source packages, plus Debian's nlohmann-json headers. Nothing comes from anywhere but Debian's archive: Emscripten's "ports" download their
# sources from the internet, which a build machine here cannot reach.
#
# The result lives outside the clone, in ${LUMI_WEB_CACHE:-$HOME/.cache/lumirelle/web}/<key>, the key
# made of the source package versions, the emcc version and a hash of this script and of the smoke
# project in platform/web/deps/, so any change builds anew and an unchanged set is reused in seconds.
# The prefix is printed on the last line of standard output; everything else goes to stderr.
# A CMake step uses it as a toolchain file:
#   -DCMAKE_TOOLCHAIN_FILE=<prefix>/lumirelle-web-toolchain.cmake
#
# LUMI_WEB_KEEP_WORK=1 keeps a failed build's folder (sources, build trees, logs) to look into.
# LUMI_WEB_THREADS=1 builds the libraries with -pthread (a separate key): objects built with and
# without shared memory cannot be linked together, so they must match the game's own choice. Its
# libraries build, but its smoke program does not finish under node yet, so that run fails.
set -euo pipefail

# The prefix alone goes to the real standard output, at the very end.
exec 3>&1 1>&2

say() { printf 'web-deps: %s\n' "$*"; }
die() {
    say "error: $*"
    exit 1
}

script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$script_dir/.." && pwd)
deps_dir="$repo/platform/web/deps"
root=${LUMI_WEB_CACHE:-$HOME/.cache/lumirelle/web}
threads=${LUMI_WEB_THREADS:-0}
# LUMI_WEB_JOBS caps the build's parallel jobs on a shared machine.
jobs=${LUMI_WEB_JOBS:-$(nproc)}

# --- What the builds need, installed when missing ---
packages=(
    emscripten nodejs          # emcc, and the JavaScript engine its optimiser and the smoke run use
    cmake ninja-build make     # SDL2, SDL2_image, SDL2_mixer, pugixml, FreeType and HarfBuzz build with
                               # CMake; zlib and FriBidi with their configure scripts and make
    pkg-config                 # the smoke project finds the libraries the way the game does
    dpkg-dev xz-utils bzip2    # apt-get source unpacks and patches with dpkg-source
    nlohmann-json3-dev         # header-only: its headers are copied into the prefix
)
"$script_dir/install-missing.sh" "${packages[@]}"

# Emscripten's JavaScript optimiser needs acorn, which Debian installs outside node's default path.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

mkdir -p "$root"
# One run at a time per cache: a second one waits, then finds the first one's result.
exec 9>"$root/.lock"
flock 9
# Whatever a killed run left half-made is stale now that this run holds the lock.
if [ "${LUMI_WEB_KEEP_WORK:-0}" != 1 ]; then
    rm -rf "$root"/.tmp-* "$root"/sources/.fetch-*
fi

# --- Debian's source archive, through a private apt set-up so the machine's own is unchanged ---
apt_dir="$root/apt"
mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
mirror=${LUMI_WEB_DEBIAN_MIRROR:-http://deb.debian.org}
cat >"$apt_dir/sources.list" <<EOF
deb-src [signed-by=$keyring] $mirror/debian $codename main
deb-src [signed-by=$keyring] $mirror/debian $codename-updates main
deb-src [signed-by=$keyring] $mirror/debian-security $codename-security main
EOF
apt_opts=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/parts"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
)
if [ "$(id -u)" -eq 0 ]; then
    # apt's download user cannot write into root's home; downloading as root is what would happen anyway.
    apt_opts+=(-o "APT::Sandbox::User=root")
fi
if ! apt-get "${apt_opts[@]}" update -qq >"$apt_dir/update.log" 2>&1; then
    if ls "$apt_dir"/lists/*Sources* >/dev/null 2>&1; then
        say "warning: apt-get update of the source lists failed; using the lists from an earlier run"
    else
        cat "$apt_dir/update.log"
        die "apt-get update of Debian's source lists failed"
    fi
fi

# Newest first, in Debian's own version order.
source_versions() {
    local sorted=() v i
    while read -r v; do
        [ -n "$v" ] || continue
        i=${#sorted[@]}
        sorted+=("$v")
        while [ "$i" -gt 0 ] && dpkg --compare-versions "${sorted[$((i - 1))]}" lt "$v"; do
            sorted[i]=${sorted[$((i - 1))]}
            i=$((i - 1))
        done
        sorted[i]=$v
    done < <(apt-cache "${apt_opts[@]}" showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -u)
    printf '%s\n' "${sorted[@]}"
}

# Downloads (once) the newest version of a source package that the archive actually serves: the
# security suite lists sources its mirror may not hold, and an older version then still builds.
declare -A version source_dir
fetch_source() {
    local pkg=$1 v dir tmp
    while read -r v; do
        [ -n "$v" ] || continue
        dir="$root/sources/${pkg}_${v//:/_}"
        if [ ! -e "$dir/.complete" ]; then
            mkdir -p "$root/sources"
            tmp=$(mktemp -d "$root/sources/.fetch-XXXXXX")
            if ! (cd "$tmp" && apt-get "${apt_opts[@]}" source --download-only -qq "$pkg=$v") >"$tmp/.log" 2>&1; then
                say "$pkg $v is listed but could not be downloaded; trying an older version"
                rm -rf "$tmp"
                continue
            fi
            touch "$tmp/.complete"
            rm -rf "$dir"
            mv "$tmp" "$dir"
        fi
        version[$pkg]=$v
        source_dir[$pkg]=$dir
        return 0
    done < <(source_versions "$pkg")
    die "no version of the source package $pkg could be downloaded"
}

source_packages=(libsdl2 libsdl2-image libsdl2-mixer pugixml zlib freetype harfbuzz fribidi)
for pkg in "${source_packages[@]}"; do
    fetch_source "$pkg"
done
json_version=$(dpkg-query -W -f='${Version}' nlohmann-json3-dev)
emcc_version=$(emcc -dumpversion)

# --- The key: versions, emcc, and a hash of the recipe (this script and the smoke project) ---
recipe_hash=$(
    {
        cat "${BASH_SOURCE[0]}"
        cat "$deps_dir/CMakeLists.txt" "$deps_dir/smoke.cpp" "$deps_dir/node-stand-ins.js"
        emcc --version | head -n 1
        dpkg-query -W -f='${Package} ${Version}\n' emscripten clang-14 lld-14 binaryen 2>/dev/null || true
    } | sha256sum | cut -c1-12
)
# Upstream and Debian revision, without the epoch and the repacking mark: 2.26.5-1, 1.2.13-1.
plain() {
    local v=${1#*:}
    v=${v//+dfsg/}
    echo "${v//.dfsg/}"
}
key="sdl2-$(plain "${version[libsdl2]}")_image-$(plain "${version[libsdl2-image]}")"
key+="_mixer-$(plain "${version[libsdl2-mixer]}")_pugixml-$(plain "${version[pugixml]}")"
key+="_zlib-$(plain "${version[zlib]}")_freetype-$(plain "${version[freetype]}")"
key+="_harfbuzz-$(plain "${version[harfbuzz]}")_fribidi-$(plain "${version[fribidi]}")"
key+="_json-$(plain "$json_version")_emcc-$emcc_version"
if [ "$threads" = 1 ]; then
    key+="_threads"
fi
key+="_$recipe_hash"
prefix="$root/$key"

if [ -e "$prefix/.complete" ]; then
    say "reusing $prefix"
    echo "$prefix" >&3
    exit 0
fi

say "building into $prefix (${jobs} jobs)"
for pkg in "${source_packages[@]}"; do
    say "  $pkg ${version[$pkg]}"
done
rm -rf "$prefix"
work="$root/.tmp-$key-$$"
stage="$work/stage"       # DESTDIR: files land in $stage$prefix, paths inside them name $prefix
staged="$stage$prefix"
logs="$work/logs"
mkdir -p "$work/src" "$logs"

finished=0
cleanup() {
    if [ "$finished" = 1 ] || [ "${LUMI_WEB_KEEP_WORK:-0}" != 1 ]; then
        rm -rf "$work"
    else
        say "kept the build folder for a look: $work"
    fi
    if [ "$finished" != 1 ] && [ -e "$prefix" ]; then
        # The prefix may already be in place for the smoke run, but is unmarked: take it away.
        if [ "${LUMI_WEB_KEEP_WORK:-0}" = 1 ]; then
            mv "$prefix" "$work/unfinished-prefix"
        else
            rm -rf "$prefix"
        fi
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Runs one step with its output in a log, shown only when it fails.
step() {
    local name=$1
    shift
    if ! "$@" >>"$logs/$name.log" 2>&1; then
        tail -n 60 "$logs/$name.log"
        die "$name failed (full log above, last lines)"
    fi
}

unpack() {
    local pkg=$1 dsc
    dsc=$(ls "${source_dir[$pkg]}"/*.dsc)
    (cd "$work/src" && dpkg-source -x "$dsc" "$pkg") >>"$logs/$pkg.log" 2>&1 || {
        cat "$logs/$pkg.log"
        die "unpacking $pkg failed"
    }
}

common_cflags="-O2 -DNDEBUG"
if [ "$threads" = 1 ]; then
    common_cflags+=" -pthread"
fi

# Nearly all of a first build is SDL's configure step: some 160 feature checks, each one a small
# CMake project that reads Emscripten's toolchain file again, and that file asks `emcc -v` twice and
# `em-config CACHE` once (0.2 s of Python start-up each here) before the check compiles anything.
# The answers never change within a run: the compiler versions are handed down to every check
# project, and em-config's answer comes from a stand-in that knows it.
em_cache=$(em-config CACHE)
mkdir -p "$work/bin"
cat >"$work/bin/em-config" <<EOF
#!/bin/sh
if [ "\$#" -eq 1 ] && [ "\$1" = CACHE ]; then
    echo '$em_cache'
else
    exec $(command -v em-config) "\$@"
fi
EOF
chmod +x "$work/bin/em-config"
export PATH="$work/bin:$PATH"
check_vars="CMAKE_C_COMPILER_VERSION;CMAKE_CXX_COMPILER_VERSION;EMSCRIPTEN_VERSION"

cmake_library() {
    local pkg=$1 started
    shift
    started=$SECONDS
    unpack "$pkg"
    step "$pkg" emcmake cmake -S "$work/src/$pkg" -B "$work/build/$pkg" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS_RELEASE="$common_cflags" -DCMAKE_CXX_FLAGS_RELEASE="$common_cflags" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
        -DSDL2_DIR="$staged/lib/cmake/SDL2" -DCMAKE_TRY_COMPILE_PLATFORM_VARIABLES="$check_vars" \
        "$@"
    step "$pkg" cmake --build "$work/build/$pkg" -j "$jobs"
    step "$pkg" env DESTDIR="$stage" cmake --install "$work/build/$pkg"
    say "  built $pkg in $((SECONDS - started)) s"
}

sdl_threads=OFF
if [ "$threads" = 1 ]; then
    sdl_threads=ON
fi
cmake_library libsdl2 \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL2_DISABLE_UNINSTALL=ON -DSDL_THREADS="$sdl_threads" -DSDL_PTHREADS="$sdl_threads"

cmake_library libsdl2-image \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
    -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
    -DSDL2IMAGE_XV=OFF

cmake_library libsdl2-mixer \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=OFF

cmake_library pugixml -DPUGIXML_BUILD_TESTS=OFF

# zlib's CMake project always adds a shared library as well, which Emscripten turns into a second
# static libz.a; its own configure script builds the static one alone.
started=$SECONDS
unpack zlib
(
    cd "$work/src/zlib"
    step zlib env CFLAGS="$common_cflags" emconfigure ./configure --static --prefix="$prefix"
    step zlib emmake make -j "$jobs" libz.a
    step zlib emmake make install DESTDIR="$stage"
)
say "  built zlib in $((SECONDS - started)) s"

# The grown-up screens' text: FreeType reads the fonts and draws the glyphs, HarfBuzz shapes with
# FreeType's faces (hb-ft), FriBidi orders right-to-left runs. Only what the game's fonts need:
# TrueType and CFF outlines in plain files, so no bzip2 or brotli fonts, no PNG colour glyphs, and
# no HarfBuzz inside FreeType (its autohinter's use would make a cycle). Its gzip reader uses the
# zlib built above: without it FreeType compiles its own copy of zlib in, whose symbols clash.
cmake_library freetype \
    -DFT_REQUIRE_ZLIB=ON -DZLIB_INCLUDE_DIR="$staged/include" -DZLIB_LIBRARY="$staged/lib/libz.a" \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

# HarfBuzz finds the FreeType just staged; no subsetter (the build cuts fonts with fonttools), no
# glib, ICU or Graphite (HarfBuzz's own Unicode data is enough for shaping).
cmake_library harfbuzz \
    -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF \
    -DHB_HAVE_GRAPHITE2=OFF -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_INTROSPECTION=OFF \
    -DCMAKE_PREFIX_PATH="$staged" -DCMAKE_FIND_ROOT_PATH="$staged"

# FriBidi's configure script knows no "emscripten" system; its tables come generated in the
# source, so only the library (no tools, tests or manual) is built, for a bare wasm32 host.
started=$SECONDS
unpack fribidi
(
    cd "$work/src/fribidi"
    step fribidi env CFLAGS="$common_cflags" emconfigure ./configure --host=wasm32-unknown-none \
        --prefix="$prefix" --disable-shared --enable-static --disable-docs
    step fribidi emmake make -C lib -j "$jobs"
    step fribidi emmake make -C lib install DESTDIR="$stage"
    step fribidi emmake make install-pkgconfigDATA DESTDIR="$stage"
)
rm -f "$staged"/lib/*.la
say "  built fribidi in $((SECONDS - started)) s"

# nlohmann-json is header-only: Debian's headers, CMake package and pkg-config file, moved under
# the prefix (its CMake files find the headers relative to themselves).
mkdir -p "$staged/include" "$staged/share/cmake" "$staged/share/pkgconfig"
cp -r /usr/include/nlohmann "$staged/include/"
cp -r /usr/share/cmake/nlohmann_json "$staged/share/cmake/"
sed "s|-I/usr/include|-I$prefix/include|" /usr/share/pkgconfig/nlohmann_json.pc >"$staged/share/pkgconfig/nlohmann_json.pc"

# SDL2_image and SDL2_mixer write pkg-config files only for shared builds; the game finds them
# through pkg-config, so they get one here. emcc reads "-lSDL2_mixer" as a request for its own
# SDL2_mixer port, so that file names the archive by path: even a plain `pkg-config --libs` link
# then takes the library built here.
upstream() {
    local v=${1#*:}
    echo "${v%%[-+~]*}"
}
write_pc() {
    local name=$1 description=$2 libs=$3 pkg_version=$4
    cat >"$staged/lib/pkgconfig/$name.pc" <<EOF
prefix=$prefix
exec_prefix=\${prefix}
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $name
Description: $description
Version: $pkg_version
Requires: sdl2
Libs: $libs
Cflags: -I\${includedir}/SDL2
EOF
}
write_pc SDL2_image "image loading library for Simple DirectMedia Layer" \
    '-L${libdir} -lSDL2_image' "$(upstream "${version[libsdl2-image]}")"
write_pc SDL2_mixer "mixer library for Simple DirectMedia Layer" \
    '${libdir}/libSDL2_mixer.a' "$(upstream "${version[libsdl2-mixer]}")"

# Like SDL2_mixer, the text libraries are named by path: emcc would read "-lfreetype" or
# "-lharfbuzz" as a request for its own port of them.
sed -i 's|^Libs: .*|Libs: ${libdir}/libfreetype.a ${libdir}/libz.a|' "$staged/lib/pkgconfig/freetype2.pc"
sed -i 's|^Libs: .*|Libs: ${libdir}/libharfbuzz.a|' "$staged/lib/pkgconfig/harfbuzz.pc"
sed -i 's|^Libs: .*|Libs: ${libdir}/libfribidi.a|' "$staged/lib/pkgconfig/fribidi.pc"

thread_flag=""
if [ "$threads" = 1 ]; then
    thread_flag="-pthread"
fi
cat >"$staged/lumirelle-web-toolchain.cmake" <<EOF
# Emscripten, with the libraries scripts/web-deps.sh built under $prefix.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# Emscripten searches its sysroot only; the libraries here are a second root it may search.
list(PREPEND CMAKE_FIND_ROOT_PATH "$prefix")
set(ENV{PKG_CONFIG_LIBDIR} "$prefix/lib/pkgconfig:$prefix/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(LUMI_WEB_DEPS_PREFIX "$prefix")
# The libraries were built with these; the game's own objects must match them.
set(LUMI_WEB_DEPS_THREAD_FLAG "$thread_flag")
# SDL's audio calls these JavaScript helpers, which emcc 3.1.6 leaves out unless asked. The list is
# read from a file: CMake's Ninja generator mangles a "\$" in a link option.
set(LUMI_WEB_DEPS_LINK_OPTIONS "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@$prefix/share/lumirelle/sdl-library-funcs.json")
EOF
mkdir -p "$staged/share/lumirelle"
echo '["$autoResumeAudioContext", "$dynCall"]' >"$staged/share/lumirelle/sdl-library-funcs.json"

# Nothing in the prefix may pull in a port.
if grep -rIl -e '-sUSE_' -e '-s USE_' -e 'USE_SDL' "$staged/lib" "$staged/share" "$staged/lumirelle-web-toolchain.cmake" 2>/dev/null; then
    die "an installed file above asks for an Emscripten port"
fi
rm -rf "$staged/share/doc" "$staged/share/man" "$staged/share/aclocal" "$staged/bin"

mv "$staged" "$prefix"

# --- Smoke run: a C++20 program found through the toolchain file the way the game will find them ---
started=$SECONDS
step smoke cmake -S "$deps_dir" -B "$work/smoke" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/lumirelle-web-toolchain.cmake"
step smoke cmake --build "$work/smoke" -j "$jobs"
link_line=$(ninja -C "$work/smoke" -t commands web_deps_smoke | tail -n 1)
printf '%s\n' "$link_line" >>"$logs/smoke.log"
if grep -Eq -e '-s ?USE_' -e '-lSDL2' -e '-lz( |$)' -e '-lpugixml' -e '-l(freetype|harfbuzz|fribidi)' <<<"$link_line"; then
    say "smoke link line: $link_line"
    die "the smoke program's link line asks for an Emscripten port or a library by name"
fi
for archive in libSDL2.a libSDL2_image.a libSDL2_mixer.a libpugixml.a libz.a libfreetype.a libharfbuzz.a libfribidi.a; do
    grep -q "$prefix/lib/$archive" <<<"$link_line" || die "the smoke program did not link $prefix/lib/$archive"
done
# The program ends within a second; the bound only keeps a hang from holding up a CI run.
smoke_status=0
smoke_out=$(cd "$work/smoke" && timeout 300 node web_deps_smoke.js 2>&1) || smoke_status=$?
if [ "$smoke_status" -ne 0 ]; then
    printf '%s\n' "$smoke_out" | cut -c1-400 | tail -n 40
    if [ "$smoke_status" -eq 124 ]; then
        die "the smoke program did not finish within 300 s under node"
    fi
    die "the smoke program failed under node (exit status $smoke_status)"
fi
printf '%s\n' "$smoke_out"
grep -qx 'smoke: ok' <<<"$smoke_out" || die "the smoke program did not report success"
say "  smoke program built and ran in $((SECONDS - started)) s"

touch "$prefix/.complete"
finished=1
say "done: $(du -sh "$prefix" | cut -f1) in $prefix"
echo "$prefix" >&3
