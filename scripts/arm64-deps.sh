#!/usr/bin/env bash
# Installs what the arm64 build of the engine and its tests needs and is missing: Debian's cross
# toolchain, qemu-user to run what it builds, and the arm64 halves of the few libraries the engine
# links (multi-arch packages, so the arm64 architecture is enabled first when it is not).
# Uses sudo when not run as root.
#
#   scripts/arm64-deps.sh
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
"$root/scripts/install-missing.sh" crossbuild-essential-arm64 qemu-user \
    libpugixml-dev:arm64 zlib1g-dev:arm64 libpng-dev:arm64 libtiff-dev:arm64 \
    libgtest-dev:arm64 libgmock-dev:arm64
