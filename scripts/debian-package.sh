#!/usr/bin/env bash
# Builds the Debian packages from a build tree: lumirelle_<version>_<arch>.deb with the program and
# what a desktop needs beside it, and lumirelle-data_<version>_all.deb with the pictures and sounds
# (from a native build only: a cross build's program depends on the same data package).
# Each is staged from the build's install rules (cmake --install, one component each) into a tree
# laid out as Debian wants it (the program in /usr/games, the manual page and the changelog
# compressed, the copyright beside the changelog in /usr/share/doc/<package>), its control file
# written by dpkg-gencontrol from platform/desktop/data/debian/control with the Depends line of the
# libraries the program loads (dpkg-shlibdeps), and wrapped by dpkg-deb, owned by root.
#
#   scripts/debian-package.sh BUILD OUT      packages of the build in BUILD, written into OUT
#
# The build's debian-package.env (cmake/Package.cmake) says the version and the architecture; a
# cross build (cmake/toolchains) gives the other architecture's package, whose Depends line is
# worked out from that architecture's libraries (their :arm64 packages installed).
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD OUT" >&2
    exit 2
fi
build="$(cd "$1" && pwd)"
mkdir -p "$2"
out="$(cd "$2" && pwd)"
# shellcheck source=/dev/null
. "$build/debian-package.env"
[ -f "$assets/manifest.json" ] || { echo "no pictures and sounds in $assets: build lumirelle_assets first" >&2; exit 1; }
[ -x "$build/platform/lumirelle" ] || { echo "no program in $build/platform: build lumirelle first" >&2; exit 1; }

work="$(mktemp -d "$out/.staging-XXXXXX")"
trap 'rm -rf "$work"' EXIT
# Debian's tools read the templates from ./debian; the generated files stay in the work folder.
mkdir -p "$work/debian"
cp "$source_dir/platform/desktop/data/debian/control" "$source_dir/platform/desktop/data/debian/changelog" \
    "$work/debian/"
umask 022
# Every file in a package is dated the newest changelog entry, so the same sources give the same
# packages.
SOURCE_DATE_EPOCH="$(dpkg-parsechangelog -l "$work/debian/changelog" -S Timestamp)"
export SOURCE_DATE_EPOCH

# The machine-readable copyright: platform/desktop/data/debian/copyright, then the fonts' licence
# as a paragraph of its own, its text taken from the one the fonts ship with (resources/text/OFL.txt,
# after its heading), each line indented and each empty line a " .".
copyright() {
    cat "$source_dir/platform/desktop/data/debian/copyright"
    echo
    echo "License: OFL-1.1"
    awk 'rule >= 2 && (started || $0 != "") { started = 1; print ($0 == "" ? " ." : " " $0) } /^-+$/ { ++rule }' \
        "$source_dir/resources/text/OFL.txt" |
        sed -e :a -e '/^ \.$/{$d;N;ba' -e '}'
}

stage() { # component, package
    local root="$work/debian/$2"
    DESTDIR="$root" cmake --install "$build" --component "$1" --prefix /usr >"$work/$2.install.log" ||
        { cat "$work/$2.install.log" >&2; return 1; }
    # DEBIAN/ marks the package's root, for dpkg-shlibdeps as for dpkg-deb.
    mkdir -p "$root/DEBIAN"
    local doc="$root/usr/share/doc/$2"
    mkdir -p "$doc"
    copyright >"$doc/copyright"
    # A package whose version has no Debian revision is native: its changelog is changelog.gz.
    gzip -9nc "$work/debian/changelog" >"$doc/changelog.gz"
}

stage game lumirelle
if [[ " $packages " == *" lumirelle-data "* ]]; then
    stage data lumirelle-data
fi

game="$work/debian/lumirelle"
# Debian keeps games in /usr/games; the program finds its pictures through ../share from there too.
mkdir -p "$game/usr/games"
mv "$game/usr/bin/lumirelle" "$game/usr/games/lumirelle"
rmdir "$game/usr/bin"
# What dh_strip does: no debugging sections, no compiler notes, no symbols nothing links against.
"$strip" --remove-section=.comment --remove-section=.note --strip-unneeded "$game/usr/games/lumirelle"
for page in "$game"/usr/share/man/man*/*; do
    gzip -9n "$page"
done

in_work() { # command...: run in the work folder as a build for the package's architecture, with
    # the build's own C compiler, which dpkg-architecture checks the architecture against
    (cd "$work" && CC="$c_compiler" dpkg-architecture -a"$architecture" -c "$@")
}
in_work dpkg-shlibdeps -Tdebian/lumirelle.substvars -e debian/lumirelle/usr/games/lumirelle

for package in $packages; do
    root="$work/debian/$package"
    find "$root" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +
    (cd "$root" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
    substvars="$work/debian/$package.substvars"
    touch "$substvars"
    in_work dpkg-gencontrol -p"$package" -P"$root" -T"$substvars" -f"$work/debian/files"
    chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
    dpkg-deb --root-owner-group -Zxz --build "$root" "$out" >/dev/null
done
for package in $packages; do
    if [ "$package" = lumirelle-data ]; then
        echo "$out/${package}_${version}_all.deb"
    else
        echo "$out/${package}_${version}_${architecture}.deb"
    fi
done
