#!/usr/bin/env python3
"""Copies what the game reads from a native build's resources folder into one folder a package
(each becomes a .data file and its loader): the page downloads first only what its first screens
need and the rest while the child plays, each screen's pictures before the child can reach it
(lumirelle-packages.js).

    stage_assets.py --from RESOURCES --to STAGING --site SITE

The packages, by the section the generator's manifest gives each file:
  common       the manifest, the sounds, the particle definitions, the grown-up screens'
               catalogues and fonts (text/) and anything no section names
  start-D      the splash, the home screen, the settings panel and the particles' pictures
  carousel-D   the activity cards
  spa-D, makeup-D, dressup-D   each activity's pictures
D is the density: 1 for "name.png", 2 for "name@2x.png". The contact sheets stay behind; the app
icons, the splash picture (the loading card's, as loading.png and loading@2x.png) and the page's
own words in every language (lumirelle-words.js, from the catalogues' text/page-words.json) go
to SITE.
Nothing but Python's standard library.
"""
import argparse
import json
import os
import shutil
import sys

SECTIONS = {
    "splash and home": "start",
    "settings panel": "start",
    "particles": "start",
    "activity selection": "carousel",
    "spa": "spa",
    "makeup": "makeup",
    "dress-up": "dressup",
}
PACKAGES = ["common"] + ["%s-%d" % (name, density) for name in ("start", "carousel", "spa", "makeup", "dressup")
                         for density in (1, 2)]
READ = (".png", ".mp3", ".plist")


def package_of(name, section):
    if not name.endswith(".png"):
        return "common"
    group = SECTIONS.get(section)
    if group is None:
        return "common"
    return "%s-%d" % (group, 2 if name.endswith("@2x.png") else 1)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--from", dest="source", required=True)
    parser.add_argument("--to", required=True)
    parser.add_argument("--site", required=True)
    options = parser.parse_args()
    manifest_path = os.path.join(options.source, "manifest.json")
    with open(manifest_path, encoding="utf-8") as f:
        sections = {asset["file"]: asset.get("section", "") for asset in json.load(f)["assets"]}
    for name in PACKAGES:
        folder = os.path.join(options.to, name)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
    counts = dict.fromkeys(PACKAGES, 0)
    for name in sorted(os.listdir(options.source)):
        if not name.endswith(READ) or name.startswith(("contact_sheet", "app_icon_")):
            continue
        package = package_of(name, sections.get(name, ""))
        shutil.copyfile(os.path.join(options.source, name), os.path.join(options.to, package, name))
        counts[package] += 1
    empty = [name for name, count in counts.items() if count == 0]
    if empty:
        sys.exit("stage_assets: no files for %s: the generator's sections are not the ones this build knows" %
                 ", ".join(empty))
    text = os.path.join(options.source, "text")
    if not os.path.isfile(os.path.join(text, "languages.txt")) or not os.path.isfile(os.path.join(text, "page-words.json")):
        sys.exit("stage_assets: %s holds no built catalogues: build lumirelle_text_assets first" % text)
    for part in ("catalogues", "fonts"):
        shutil.copytree(os.path.join(text, part), os.path.join(options.to, "common", "text", part),
                        copy_function=shutil.copyfile)
    os.makedirs(options.site, exist_ok=True)
    with open(os.path.join(text, "page-words.json"), encoding="utf-8") as f:
        words = f.read()
    with open(os.path.join(options.site, "lumirelle-words.js"), "w", encoding="utf-8") as f:
        f.write("// The page's own words in every language the game speaks, made by the build from the game's\n"
                "// catalogues (their \"page\" messages), keyed by the English.\n"
                "window.lumirelleWords = %s;\n" % words.strip())
    icons = [name for name in os.listdir(options.source) if name.startswith("app_icon_") and name.endswith(".png")]
    if not icons:
        sys.exit("stage_assets: %s holds no app icons (app_icon_*.png): the generator is older than this build" %
                 options.source)
    for name in icons:
        shutil.copyfile(os.path.join(options.source, name), os.path.join(options.site, name))
    for suffix in ("", "@2x"):
        splash = os.path.join(options.source, "Default1%s.png" % suffix)
        if not os.path.isfile(splash):
            sys.exit("stage_assets: %s is missing: the loading card shows the splash picture" % splash)
        shutil.copyfile(splash, os.path.join(options.site, "loading%s.png" % suffix))
    # Last, so its presence stands for the whole set, as in the native folder.
    shutil.copyfile(manifest_path, os.path.join(options.to, "common", "manifest.json"))


if __name__ == "__main__":
    main()
