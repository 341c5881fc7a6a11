#!/usr/bin/env bash
# The headless runner's own speed: one long script (the demo's visit of every screen without its
# shots, back to the home screen and round again ten times, each wait cut into steps of at most
# 0.2 s: about 4,000 commands and 12.6 minutes of game time, no pixels asked for) played by this
# tree's Release build and by another commit's, in turns, $LUMI_PERF_RUNS times each (at least 5,
# default 5). Prints the wall time of each run, the median with the fastest and slowest run, and
# the ratio this / other run by run.
#
#   bench/runner_speed.sh [COMMIT]        COMMIT (default f236ef1, the last build that drew with
#                                         SDL's renderer) is checked out as a detached worktree in
#                                         build/runner-speed/COMMIT-src and built in
#                                         build/runner-speed/COMMIT, once
#   LUMI_RELEASE_BUILD=DIR                this tree's build (default build/measure)
#   LUMI_RUNNER_SCRIPT_ONLY=1             only write the long script and print its path
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
other="${1:-f236ef1}"
runs="${LUMI_PERF_RUNS:-5}"
if [ "$runs" -lt 5 ]; then
    runs=5
fi
build="${LUMI_RELEASE_BUILD:-$root/build/measure}"
place="$root/build/runner-speed"
mkdir -p "$place"
script="$place/long-visit.script"

python3 - "$root/scripts/demo.script" "$script" <<'PY'
import math, sys

demo, out = sys.argv[1:3]
visit = []
for line in open(demo):
    line = line.strip()
    if line and not line.startswith("#") and not line.startswith("shot ") and line != "quit":
        visit.append(line)
# The visit ends on dress-up with the settings panel open: back leaves dress-up for the carousel,
# and the carousel for the home screen the visit starts from (a third would ask to quit).
block = visit + ["key back", "wait 3", "key back", "wait 4"]
lines = ["# The demo's visit of every screen without its shots, ten times over (bench/runner_speed.sh)."]
for _ in range(10):
    for line in block:
        if line.startswith("wait "):
            seconds = float(line.split()[1])
            pieces = max(1, math.ceil(seconds / 0.2 - 1e-9))
            lines += [f"wait {seconds / pieces:.6g}"] * pieces
        else:
            lines.append(line)
lines.append("quit")
open(out, "w").write("\n".join(lines) + "\n")
PY
if [ "${LUMI_RUNNER_SCRIPT_ONLY:-0}" = 1 ]; then
    echo "$script"
    exit 0
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMI_WERROR=OFF -DLUMI_TESTS=OFF \
    -DLUMI_BENCH=ON >/dev/null
cmake --build "$build" -j 6 --target lumirelle lumirelle_assets >/dev/null

commit="$(git rev-parse --short "$other")"
source_tree="$place/$commit-src"
other_build="$place/$commit"
if [ ! -d "$source_tree" ]; then
    git worktree add --detach "$source_tree" "$commit" >/dev/null
fi
cmake -S "$source_tree" -B "$other_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMI_WERROR=OFF \
    -DLUMI_TESTS=OFF -DLUMI_BENCH=OFF >/dev/null
cmake --build "$other_build" -j 6 --target lumirelle lumirelle_assets >/dev/null

export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
python3 - "$build/platform/lumirelle" "$other_build/platform/lumirelle" "$script" "$runs" "$commit" \
    "$place" <<'PY'
import os, statistics, subprocess, sys, time

this, other, script, runs, commit, place = sys.argv[1:7]
runs = int(runs)
commands = sum(1 for line in open(script) if line.strip() and not line.startswith("#"))
times = {"this": [], commit: []}


def play(game, name):
    started = time.monotonic()
    subprocess.run([game, "--headless", "--script", script, "--data-dir", f"{place}/data-{name}"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.monotonic() - started


print(f"{commands} commands; {runs} runs of each build, in turns")
for i in range(runs):
    # Which goes first alternates, so neither always runs on the caches the other warmed.
    order = [("this", this), (commit, other)] if i % 2 == 0 else [(commit, other), ("this", this)]
    for name, game in order:
        times[name].append(play(game, name))
        print(f"  run {i + 1}: {name:>8} {times[name][-1]:.3f} s", flush=True)
for name, values in times.items():
    print(f"{name:>8}: {statistics.median(values):.3f} s ({min(values):.3f}-{max(values):.3f})")
ratios = [a / b for a, b in zip(times["this"], times[commit])]
print(f"this / {commit}: {statistics.median(ratios):.2f} x ({min(ratios):.2f}-{max(ratios):.2f})")
PY
