#!/usr/bin/env python3
"""Writes the browser build's site as a folder ready for any static host: every file of the
site, the program and the asset packages under names made of their contents' hash (so a host may
let browsers keep them for a year: a new build's are other names), the table of those names
(lumirelle-files.js, which the page, its loaders and the service worker read) and the headers
every file is to be sent with, in `_headers` (the form Netlify and Cloudflare Pages read).

    platform/web/bundle.py --site build/web/site --out DIR

The headers: the page's policy (no script or style but the site's own files, WebAssembly
compiled from them), X-Content-Type-Options: nosniff, a year's caching for the hashed files and
none (every use revalidated) for the page, its scripts, the manifest and the worker, which name
the hashed files and so must always be the newest. DIR is replaced whole: it is written beside
itself and moved into place once complete. Nothing but Python's standard library.
"""
import argparse
import hashlib
import json
import os
import shutil
import sys

POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'"
# The big files, whose names the page's scripts look up (Module.locateFile, lumirelle-files.js):
# the program and every package's data.
HASHED_ENDINGS = (".wasm", ".data")
LONG = "public, max-age=31536000, immutable"
REVALIDATE = "no-cache"
FILES_SCRIPT = "lumirelle-files.js"


def hashed_name(path, name):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    stem, extension = os.path.splitext(name)
    return "%s.%s%s" % (stem, digest.hexdigest()[:16], extension)


def headers_text(names):
    """One rule for every file, each with its own caching: hosts join the values of a header
    that several matching rules set, so no file may match two rules that both cache."""
    lines = ["# Written by platform/web/bundle.py: the headers of every file of this folder.", "/*",
             "  Content-Security-Policy: " + POLICY, "  X-Content-Type-Options: nosniff", ""]
    hashed = set(names["hashed"])
    lines += ["/", "  Cache-Control: " + REVALIDATE, ""]
    for name in sorted(names["all"]):
        lines += ["/" + name, "  Cache-Control: " + (LONG if name in hashed else REVALIDATE), ""]
    return "\n".join(lines)


def bundle(site, out):
    for name in ("lumirelle.wasm", "lumirelle-common.data", "index.html", "sw.js", FILES_SCRIPT):
        if not os.path.isfile(os.path.join(site, name)):
            sys.exit("bundle: %s has no %s: build the site first (scripts/web.sh --build-only)" % (site, name))
    out = os.path.abspath(out)
    part = out + ".part"
    shutil.rmtree(part, ignore_errors=True)
    os.makedirs(part)
    table = {}
    every = []
    for name in sorted(os.listdir(site)):
        source = os.path.join(site, name)
        if not os.path.isfile(source) or name.endswith((".part", ".map")):
            continue
        # The chooser of language (lumirelle-language.wasm) finds its program by its own name.
        hashed = name.endswith(HASHED_ENDINGS) and name != "lumirelle-language.wasm"
        target = hashed_name(source, name) if hashed else name
        if hashed:
            table[name] = target
        if name != FILES_SCRIPT:
            shutil.copyfile(source, os.path.join(part, target))
        every.append(target)
    with open(os.path.join(part, FILES_SCRIPT), "w", encoding="utf-8") as f:
        f.write("// The site's file names for the names the build gives them (platform/web/bundle.py).\n")
        f.write("self.lumirelleFiles = %s;\n" % json.dumps(table, indent=4, sort_keys=True))
    with open(os.path.join(part, "_headers"), "w", encoding="utf-8") as f:
        f.write(headers_text({"all": every, "hashed": list(table.values())}))
    if os.path.isdir(out):
        old = out + ".old"
        shutil.rmtree(old, ignore_errors=True)
        os.rename(out, old)
        os.rename(part, out)
        shutil.rmtree(old)
    else:
        os.rename(part, out)
    return table


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True, help="the built site (build/web/site)")
    parser.add_argument("--out", required=True, help="the folder to write")
    options = parser.parse_args()
    table = bundle(options.site, options.out)
    print("bundle: wrote %s (%s)" % (options.out, ", ".join("%s as %s" % item for item in sorted(table.items()))))


if __name__ == "__main__":
    main()
