#!/usr/bin/env bash
# Installs what the arm64 build of the engine and its tests needs and is missing: Debian's cross
# toolchain, qemu-user to run what it builds, and the arm64 halves of the few libraries the engine
# links (multi-arch packages, so the arm64 architecture is enabled first when it is not). With
# --game, also the arm64 halves of what the whole game links (SDL, its sound mixer and image
# loader, the text stack), for the arm64 package (scripts/arm64-package.sh).
# Uses sudo when not run as root.
#
#   scripts/arm64-deps.sh           the engine and its tests
#   scripts/arm64-deps.sh --game    the whole game too
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    echo "enabling the arm64 architecture for multi-arch packages" >&2
    "${sudo_cmd[@]}" dpkg --add-architecture arm64
    "${sudo_cmd[@]}" apt-get update -qq >&2
fi
# The :arm64 packages must be the very versions of this machine's own halves: install-missing.sh
# runs apt-get update before it installs anything, so both come from the same lists.
packages=(crossbuild-essential-arm64 qemu-user
    libpugixml-dev:arm64 zlib1g-dev:arm64 libpng-dev:arm64 libtiff-dev:arm64
    libgtest-dev:arm64 libgmock-dev:arm64)
if [ "${1:-}" = --game ]; then
    packages+=(libsdl2-dev:arm64 libsdl2-image-dev:arm64 libsdl2-mixer-dev:arm64
        libfreetype-dev:arm64 libharfbuzz-dev:arm64 libfribidi-dev:arm64)
    # SDL_mixer's MIDI library asks for either JACK; the arm64 one must be the one this machine's
    # own architecture has, as the two share their files and cannot differ.
    if dpkg-query -W -f='${Status}' libjack0 2>/dev/null | grep -q "install ok installed"; then
        packages+=(libjack0:arm64 libjack-dev:arm64)
    elif dpkg-query -W -f='${Status}' libjack-jackd2-0 2>/dev/null | grep -q "install ok installed"; then
        packages+=(libjack-jackd2-0:arm64 libjack-jackd2-dev:arm64)
    fi
fi
"$root/scripts/install-missing.sh" "${packages[@]}"
