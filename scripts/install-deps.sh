#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need, when any is missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ clang pkg-config libclang-rt-14-dev clang-tidy-14
    clang-format-14  # the formatter the code is formatted with; the test command checks it
    libgtest-dev libgmock-dev libbenchmark-dev
    libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
    libpugixml-dev nlohmann-json3-dev zlib1g-dev
    libpng-dev libtiff-dev  # the engine's picture codec
    libfreetype-dev libharfbuzz-dev libfribidi-dev  # the grown-up screens' text: glyphs, shaping, right-to-left order
    fonts-noto-core fonts-noto-cjk  # the fonts the build cuts down to the catalogues' characters
    fonttools python3-fonttools gettext  # pyftsubset cuts the fonts; msgfmt checks the catalogues
    libpixman-1-dev  # the yardstick of the compositor's pixel kernels (bench_engine_kernels)
    libcairo2-dev libmp3lame-dev
    xvfb xauth imagemagick openbox
    libxtst6  # real clicks in the window tests (XTEST)
    locales  # the number-text tests build a comma-decimal locale from its sources
    dpkg-dev  # scripts/debian-package.sh: dpkg-shlibdeps, dpkg-gencontrol and dpkg-deb make the packages
    lintian  # judges the packages as Debian's archive would (tests/e2e/package)
    appstream desktop-file-utils mandoc  # the validators of the description, the menu entry and the manual page
    x11-utils  # xprop reads the window's class and icons (tests/e2e/window)
    python3  # scripts/tidy.py and the browser build's server
)

exec "$(dirname "${BASH_SOURCE[0]}")/install-missing.sh" "${packages[@]}"
