#!/usr/bin/env python3
"""clang-tidy over the sources of a build's compile commands whose paths match a pattern, several
at a time, remembering the ones it found clean so an unchanged source is not read again.

    scripts/tidy.py --tidy clang-tidy-14 --build build/release --files '^/repo/(engine|app)/' -j 2

A source counts as unchanged when everything clang-tidy would read of it is: its translation unit
preprocessed by clang with comments kept (so every header it includes, and every NOLINT, is in
it), the compile command's flags, the .clang-tidy and clang-tidy's version (the clone's own folder,
--root, left out, so another clone of the same sources finds them). The
hash of those names a file in the cache folder (LUMI_TIDY_CACHE, default
~/.cache/lumirelle/tidy) that says "clean"; a finding is never remembered, so a source with one
is read again every time. A source that cannot be preprocessed is simply read.

Prints every finding, then one line: "tidy: N files, M of them known clean"; the exit status is
1 when anything was found.
"""
import argparse
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

# Flags that name output files: preprocessing must write nothing beside the build's own files.
OUTPUT_FLAGS_WITH_VALUE = {"-o", "-MF", "-MT", "-MQ"}
OUTPUT_FLAGS = {"-c", "-MD", "-MMD"}


def preprocess_command(entry, clang):
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    out = [clang]
    skip = False
    for arg in args[1:]:
        if skip:
            skip = False
            continue
        if arg in OUTPUT_FLAGS_WITH_VALUE:
            skip = True
            continue
        if arg in OUTPUT_FLAGS or arg == entry["file"]:
            continue
        out.append(arg)
    # The flags are the build's own (GCC's): clang is told not to stop at ones it does not know.
    return out + ["-Wno-unknown-warning-option", "-E", "-C", entry["file"], "-o", "-"], args


def key_of(entry, clang, shared, root):
    command, args = preprocess_command(entry, clang)
    result = subprocess.run(command, cwd=entry["directory"], capture_output=True)
    if result.returncode != 0:
        return None
    # The same sources in another clone are the same sources: the clone's folder is left out.
    def placed(data):
        return data.replace(root, b"<root>") if root else data
    digest = hashlib.sha256(shared)
    digest.update(placed("\0".join(args[1:]).encode()))
    digest.update(b"\0")
    digest.update(placed(result.stdout))
    return digest.hexdigest()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--tidy", required=True)
    parser.add_argument("--clang", default="clang++")
    parser.add_argument("--build", required=True)
    parser.add_argument("--files", required=True, help="a regular expression the source paths match")
    parser.add_argument("--config", default=".clang-tidy")
    parser.add_argument("--root", default="", help="the clone's folder, left out of the cache's keys")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--cache", default=os.environ.get("LUMI_TIDY_CACHE",
                                                          os.path.expanduser("~/.cache/lumirelle/tidy")))
    options = parser.parse_args()

    with open(os.path.join(options.build, "compile_commands.json"), encoding="utf-8") as f:
        database = json.load(f)
    pattern = re.compile(options.files)
    entries = [entry for entry in database if pattern.search(entry["file"])]
    if not entries:
        print(f"tidy: no file of {options.build}/compile_commands.json matches {options.files}")
        return 1
    version = subprocess.run([options.tidy, "--version"], capture_output=True).stdout
    with open(options.config, "rb") as f:
        shared = version + b"\0" + f.read() + b"\0"
    os.makedirs(options.cache, exist_ok=True)

    def check(entry):
        key = key_of(entry, options.clang, shared, os.path.abspath(options.root).encode() if options.root else b"")
        marker = os.path.join(options.cache, key) if key else None
        if marker and os.path.exists(marker):
            return entry["file"], True, 0, ""
        result = subprocess.run([options.tidy, "-p", options.build, "--quiet", entry["file"]],
                                capture_output=True, text=True)
        text = result.stdout + result.stderr
        # clang's count of what it left out is no finding.
        findings = "\n".join(line for line in text.splitlines()
                             if not re.fullmatch(r"\d+ warnings?( and \d+ errors?)? generated\.", line)
                             and not line.startswith("Suppressed ")
                             and not line.startswith("Use -header-filter")
                             and line.strip())
        if result.returncode == 0 and "warning:" not in text and "error:" not in text and marker:
            # Whole or absent: a marker is written under another name and renamed.
            handle, temporary = tempfile.mkstemp(dir=options.cache, prefix=".tmp-")
            with os.fdopen(handle, "w") as f:
                f.write(entry["file"] + "\n")
            os.replace(temporary, marker)
        return entry["file"], False, result.returncode, findings

    with ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
        results = list(pool.map(check, entries))
    failed = 0
    for path, _, code, findings in results:
        if code != 0 or "warning:" in findings or "error:" in findings:
            failed += 1
            print(findings if findings else f"{path}: clang-tidy ended with {code}")
    known = sum(1 for _, cached, _, _ in results if cached)
    print(f"tidy: {len(results)} files, {known} of them known clean, {failed} with findings")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
