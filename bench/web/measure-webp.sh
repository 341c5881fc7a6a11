#!/usr/bin/env bash
# How much smaller the game's pictures would be as lossless WebP (cwebp -lossless -exact: the
# same pixels, transparent ones included) than as the generator's PNG, by the section the
# generator's manifest gives each, at density 1 and 2. A measurement only: the browser build
# still packages PNG (its SDL_image decodes PNG alone).
#
#   bench/web/measure-webp.sh [RESOURCES, default build/release/resources]
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
resources=${1:-$repo/build/release/resources}
"$repo/scripts/install-missing.sh" webp python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$resources" "$work" <<'PYTHON'
import json, os, subprocess, sys
resources, work = sys.argv[1], sys.argv[2]
totals = {}
for asset in json.load(open(os.path.join(resources, "manifest.json")))["assets"]:
    if asset["kind"] != "picture":
        continue
    source = os.path.join(resources, asset["file"])
    target = os.path.join(work, asset["file"] + ".webp")
    subprocess.run(["cwebp", "-quiet", "-lossless", "-exact", "-z", "6", source, "-o", target], check=True)
    png, webp = os.path.getsize(source), os.path.getsize(target)
    row = totals.setdefault((asset["section"], asset.get("density", 1)), [0, 0, 0, 0])
    row[0] += 1
    row[1] += png
    row[2] += webp
    row[3] += webp < png
print("| section | density | pictures | PNG MB | WebP MB | WebP / PNG | smaller as WebP |")
print("|---|---|---|---|---|---|---|")
for (section, density), (count, png, webp, smaller) in sorted(totals.items()):
    print("| %s | %d | %d | %.2f | %.2f | %.0f%% | %d |" % (section, density, count, png / 1e6, webp / 1e6,
                                                             100 * webp / png, smaller))
PYTHON
