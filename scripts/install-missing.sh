#!/usr/bin/env bash
# Installs whichever of the Debian packages named on the command line is not installed yet, and
# nothing when all are: the one place the set-up scripts (install-deps.sh, web-deps.sh, web.sh)
# install from. Uses sudo when not run as root; the machine's apt set-up is left as it is.
#
#   scripts/install-missing.sh cmake ninja-build g++
set -euo pipefail

missing=()
for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "installing: ${missing[*]}" >&2
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq >&2
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
