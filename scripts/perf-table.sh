#!/usr/bin/env bash
# Measures the game and prints the README's performance table (Markdown) on standard output:
# builds Release, runs bench/bench_screens and bench/bench_render, times the runner's start-up,
# and plays scripts/demo.script headless without its shots for the peak memory and the speed
# against real time. Each figure stands beside its budget and beside a plain SDL program doing
# the same drawing in the same run.
#
#   scripts/perf-table.sh                    the table
#   LUMI_BENCH_MIN_TIME=2 scripts/...        steadier figures (seconds per benchmark, default 0.5)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/install-deps.sh >&2

build="${LUMI_RELEASE_BUILD:-$root/build/measure}"
min_time="${LUMI_BENCH_MIN_TIME:-0.5}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# Warnings are the test build's business (scripts/test.sh); this build only has to run fast.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMI_WERROR=OFF -DLUMI_TESTS=OFF \
    -DLUMI_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target lumirelle lumirelle_assets bench_screens bench_render >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
game="$build/platform/lumirelle"

echo "measuring: bench_screens" >&2
"$build/bench/bench_screens" --benchmark_min_time="$min_time" --benchmark_format=json >"$work/screens.json" \
    2>"$work/screens.err"
echo "measuring: bench_render" >&2
"$build/bench/bench_render" --benchmark_min_time="$min_time" >"$work/render.txt" 2>&1

# The process from its start to the end of its first drawn frame (and its exit), median of 11.
echo "measuring: start-up" >&2
for i in $(seq 11); do
    rm -rf "$work/start-data"
    t0=$(date +%s%N)
    printf 'wait 0.016\nquit\n' | "$game" --headless --script - --data-dir "$work/start-data" >/dev/null
    t1=$(date +%s%N)
    echo $(((t1 - t0) / 1000))
done >"$work/startup.txt"

# Every screen, as the demo visits them, without the shots; the last dump says how much game
# time went by.
echo "measuring: a headless run through every screen" >&2
{
    grep -v '^shot ' "$root/scripts/demo.script" | grep -v '^quit'
    echo 'dump -'
    echo 'quit'
} >"$work/visit.script"
t0=$(date +%s%N)
/usr/bin/time -f '%M' -o "$work/rss.txt" "$game" --headless --script - --data-dir "$work/visit-data" \
    <"$work/visit.script" >"$work/visit.out"
t1=$(date +%s%N)
echo $(((t1 - t0) / 1000)) >"$work/visit-us.txt"

python3 - "$work" <<'EOF'
import json, re, statistics, sys
work = sys.argv[1]
runs = {}
for b in json.load(open(f"{work}/screens.json"))["benchmarks"]:
    if b.get("run_type") == "iteration" and "error_occurred" not in b:
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        runs[b["name"]] = b["real_time"] * scale

def ms(name):
    return runs.get(name)

def fmt(v, digits=2):
    return "—" if v is None else f"{v:.{digits}f}"

def ratio(a, b):
    return "—" if a is None or b is None or b == 0 else f"{a / b:.2f}"

def verdict(value, budget, below=True):
    if value is None:
        return "—"
    ok = value <= budget if below else value >= budget
    return "within" if ok else "**over**" if below else "**under**"

screens = [("splash", "splash"), ("home", "home"), ("carousel", "carousel"),
           ("spa", "spa, a mask being rubbed on"), ("makeup", "makeup, a list swinging"),
           ("dressup", "dress-up, a list swinging"), ("settings", "settings panel open over dress-up")]

rows = []
def row(what, value, unit, budget, check, plain):
    rows.append(f"| {what} | {value} {unit} | {budget} | {check} | {plain} |")

startup = sorted(int(x) / 1000.0 for x in open(f"{work}/startup.txt").read().split())
row("start-up to the first drawn frame: the whole program, to its exit", fmt(statistics.median(startup), 1),
    "ms", "—", "—", "—")
row("start-up to the first drawn frame: director, splash built and drawn (cold cache)",
    fmt(ms("BM_StartUp/game"), 1), "ms", "—", "—", ratio(ms("BM_StartUp/game"), ms("BM_StartUp/plainSdl")))
built = [(key, label) for key, label in screens if key != "settings"]  # its build is dress-up's
for key, label in built:
    warm = ms(f"BM_Build/{key}/warm")
    row(f"build {key.replace('dressup', 'dress-up')}, warm cache", fmt(warm, 3), "ms", "16 ms", verdict(warm, 16.0), "—")
for key, label in built:
    cold = ms(f"BM_Build/{key}/cold")
    row(f"build {key.replace('dressup', 'dress-up')}, cold cache", fmt(cold, 1), "ms", "—", "—",
        ratio(cold, ms(f"BM_Load/{key}/plainSdl")))
for key, label in screens:
    frame = ms(f"BM_Frame/{key}/game")
    row(f"one frame: {label}", fmt(frame), "ms", "8 ms", verdict(frame, 8.0),
        ratio(frame, ms(f"BM_Frame/{key}/plainSdl")))
render = open(f"{work}/render.txt").read()
m = re.search(r"interleaved medians: ([\d.]+) ms / ([\d.]+) ms = ([\d.]+)", render)
if m:
    row("one frame: 1,000 moving sprites, a quarter turning (bench_render)", m.group(1), "ms", "8 ms",
        verdict(float(m.group(1)), 8.0), m.group(3))

rss_kb = int(open(f"{work}/rss.txt").read().split()[-1])
row("peak memory after visiting every screen (maximum resident set)", f"{rss_kb / 1024:.0f}", "MiB", "—", "—", "—")
wall = int(open(f"{work}/visit-us.txt").read()) / 1e6
dump = [l for l in open(f"{work}/visit.out").read().splitlines() if l.startswith("{")]
game_time = json.loads(dump[-1])["time"] if dump else None
speed = game_time / wall if game_time else None
row(f"headless run through every screen, no shots ({fmt(game_time, 1)} s of play in {wall:.2f} s)",
    fmt(speed, 0), "x real time", "100 x", verdict(speed, 100.0, below=False), "—")

print("| measure | figure | budget | verdict | engine / plain SDL |")
print("| --- | ---: | ---: | --- | ---: |")
print("\n".join(rows))
EOF
