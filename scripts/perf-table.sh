#!/usr/bin/env bash
# Measures the game and prints the README's performance table (Markdown) on standard output, each
# figure beside its aim and, where there is one, beside a plain SDL program doing the same drawing
# in the same run. Progress and the machine's load go to standard error.
#
# What it runs, in one go (a Release build in build/measure, or $LUMI_RELEASE_BUILD):
#   bench/bench_compositor  every screen's busiest frame drawn by the compositor at density 1
#                           (768 x 1024) and 2 (1536 x 2048), by a careful plain SDL program at
#                           the same sizes (bench/PlainSdlReplay.hpp: pictures converted once to
#                           the target's ARGB8888, opaque ones copied with SDL_BLENDMODE_NONE, the
#                           rest blended), and the machine's floor in the same rounds: one
#                           full-screen 768 x 1024 premultiplied blend by a plain loop the compiler
#                           vectorises (bench/floor/PlainFloor.cpp), and memcpy of the same pixels;
#                           a frame's floor is that loop times the screens of pixels its pictures
#                           cover, counted from the draw list. The cases run in rounds, shuffled
#                           within each round; a figure is the median of its rounds, its spread the
#                           fastest and slowest round, and a ratio is taken round by round.
#   bench/bench_partial_redraw  every screen at rest and in a drag, 120 consecutive frames at
#                           density 1 and 2, drawn as the game draws them (only the tiles that
#                           change) against the same frames drawn whole, in interleaved rounds.
#   bench/bench_screens     building every screen (warm and cold cache) and one whole fixed step
#                           of each at its busiest, beside plain SDL loading and drawing the same;
#                           Google Benchmark repetitions, randomly interleaved, median with min-max.
#   bench/bench_render      1,000 moving sprites, the engine against a plain SDL loop in
#                           interleaved rounds.
#   the game itself         start-up from the process's start to the end of its first drawn frame
#                           (--draw-every-frame, the answer to `wait 0.016`; also to its first shot
#                           on disk); scripts/demo.script without its shots played headless with
#                           every frame drawn at density 1, at density 2 and at the window's
#                           density (as fast as it goes, and at a window's pace with --real-time),
#                           and in a window of 1002 x 1336 (--scale 1.3047) on a virtual
#                           X screen 1400 pixels tall (Xvfb, started here), in turns, for the peak
#                           memory (maximum resident set) and the CPU time (user + system) of the
#                           game's process alone (wait4 of the child, never the X server's); and in
#                           that window the spa at rest, the game's CPU a frame read from
#                           /proc/PID/stat over 5 s of frames at a time.
#   the pictures            the game's pictures of both densities on disk (the build's resources,
#                           the files of the manifest's pictures), and what optipng -o2, zopflipng
#                           and lossless WebP (cwebp -lossless) make of a copy of them; those three
#                           tools are installed here (Debian packages optipng, zopfli, webp) only
#                           for this, and the re-encoded copies are thrown away.
# Every figure of the game's runs is the median of $LUMI_PERF_RUNS runs (at least 5; default 5),
# with the fastest and slowest run as its spread. The machine should be quiet: the load average
# before the first benchmark and after the last timed run is printed under the table.
#
#   scripts/perf-table.sh                       the table
#   LUMI_PERF_RUNS=7 scripts/perf-table.sh      more runs of each of the game's figures
#   LUMI_PERF_ROUNDS=11 scripts/perf-table.sh   more rounds of bench_compositor (default 9)
#   LUMI_PERF_PICTURES=0 scripts/perf-table.sh  skip re-encoding the pictures (slow)
#   LUMI_PERF_RUNNER_BASE=f236ef1 scripts/perf-table.sh
#                                               also the headless runner's long script against
#                                               that commit's build (bench/runner_speed.sh, which
#                                               builds it under build/runner-speed once)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/install-deps.sh >&2

build="${LUMI_RELEASE_BUILD:-$root/build/measure}"
runs="${LUMI_PERF_RUNS:-5}"
rounds="${LUMI_PERF_ROUNDS:-9}"
reencode="${LUMI_PERF_PICTURES:-1}"
if [ "$runs" -lt 5 ]; then
    runs=5
fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
if [ "$reencode" != 0 ]; then
    # Only for measuring what other encoders would save; the game never uses them.
    for tool in optipng zopflipng cwebp; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "installing optipng, zopfli and webp to measure the pictures" >&2
            DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
                optipng zopfli webp >&2
            break
        fi
    done
fi

# Warnings are the test build's business (scripts/test.sh); this build only has to run fast.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMI_WERROR=OFF -DLUMI_TESTS=OFF \
    -DLUMI_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target lumirelle lumirelle_assets bench_compositor bench_screens \
    bench_render bench_partial_redraw >/dev/null

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
game="$build/platform/lumirelle"

# The build's own load lingers in the averages: wait (2 minutes at most) for the last minute's to
# fall below a quarter of the processors, so the figures are taken on a machine as quiet as it gets.
quiet=$(($(nproc) / 4))
for _ in $(seq 24); do
    if awk -v limit="$quiet" '{ exit !($1 < limit) }' /proc/loadavg; then
        break
    fi
    sleep 5
done
echo "load before: $(uptime)" >&2
uptime >"$work/load-before.txt"

echo "measuring: bench_compositor ($rounds rounds)" >&2
"$build/bench/bench_compositor" --rounds="$rounds" --seconds=0.2 >"$work/compositor.txt" 2>&1
echo "measuring: bench_screens ($runs repetitions, interleaved)" >&2
"$build/bench/bench_screens" --benchmark_repetitions="$runs" --benchmark_min_time=0.2 \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$work/screens.json" \
    2>"$work/screens.err"
echo "measuring: bench_render" >&2
"$build/bench/bench_render" --rounds="$rounds" --benchmark_filter=NONE >"$work/render.txt" 2>&1
echo "measuring: bench_partial_redraw" >&2
"$build/bench/bench_partial_redraw" --rounds="$runs" >"$work/partial.txt" 2>&1
if [ -n "${LUMI_PERF_RUNNER_BASE:-}" ]; then
    echo "measuring: the long headless script against $LUMI_PERF_RUNNER_BASE" >&2
    LUMI_RELEASE_BUILD="$build" LUMI_PERF_RUNS="$runs" "$root/bench/runner_speed.sh" "$LUMI_PERF_RUNNER_BASE" \
        >"$work/runner.txt" 2>&1
else
    : >"$work/runner.txt"
fi

# A virtual X screen 1400 pixels tall for the window of 1002 x 1336; Xvfb writes its display
# number to the descriptor it is given once it takes connections.
Xvfb -displayfd 3 -screen 0 1200x1400x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
for _ in $(seq 300); do
    display="$(tr -dc 0-9 <"$work/display")"
    if [ -n "$display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
        break
    fi
    sleep 0.1
done
if [ -z "$display" ]; then
    echo "perf-table: Xvfb did not start (its log follows); the window rows are left out" >&2
    cat "$work/xvfb.log" >&2
fi

python3 - "$game" "$work" "$runs" "$display" "$root/scripts/demo.script" "$build/resources" "$reencode" \
    <<'EOF'
import json, os, re, select, statistics, subprocess, sys, time
from concurrent.futures import ThreadPoolExecutor

game, work, runs, display, demo, resources, reencode = sys.argv[1:8]
runs = int(runs)
ticks = os.sysconf("SC_CLK_TCK")
window_scale = "1.3047"
window_density = window_scale  # a window draws at its own pixels a point
results = {}


def progress(text):
    print(f"measuring: {text}", file=sys.stderr, flush=True)


class Game:
    """The game driven through --script -, one command a line, each answered with one line."""

    def __init__(self, args, name, windowed=False):
        env = dict(os.environ)
        if windowed:
            env["DISPLAY"] = f":{display}"
            env.pop("SDL_VIDEODRIVER", None)
        self.log = f"{work}/{name}.log"
        self.started = time.monotonic()
        self.proc = subprocess.Popen(
            [game, *args, "--script", "-", "--data-dir", f"{work}/data-{name}", "--log", self.log],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
        self.buffer = b""

    def ask(self, line, seconds=300):
        self.proc.stdin.write((line + "\n").encode())
        self.proc.stdin.flush()
        deadline = time.monotonic() + seconds
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            ready, _, _ = select.select([self.proc.stdout], [], [], max(0.0, left))
            if not ready:
                raise RuntimeError(f"no answer to '{line}' within {seconds} s")
            chunk = os.read(self.proc.stdout.fileno(), 1 << 20)
            if not chunk:
                raise RuntimeError(f"the game ended before answering '{line}'")
            self.buffer += chunk
        answer, self.buffer = self.buffer.split(b"\n", 1)
        return answer.decode(errors="replace")

    def ok(self, line, seconds=300):
        answer = self.ask(line, seconds)
        if answer != "ok":
            raise RuntimeError(f"'{line}' was answered '{answer[:200]}'")

    def cpu(self):
        """User + system seconds of the game's process so far."""
        fields = open(f"/proc/{self.proc.pid}/stat").read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / ticks

    def frame(self):
        return json.loads(self.ask("dump -"))["frame"]

    def finish(self):
        """Quits and returns the child's resource use: (CPU seconds, peak memory in MiB)."""
        self.ok("quit")
        self.proc.stdin.close()
        _, status, usage = os.wait4(self.proc.pid, 0)
        self.proc.returncode = os.waitstatus_to_exitcode(status)
        if self.proc.returncode != 0:
            raise RuntimeError(f"the game exited with {self.proc.returncode}")
        return usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


def spread(values):
    return {"median": statistics.median(values), "min": min(values), "max": max(values), "n": len(values)}


# --- start-up -------------------------------------------------------------------------------
progress(f"start-up, {runs} runs")
drawn, shot = [], []
for i in range(runs):
    g = Game(["--headless", "--draw-every-frame"], f"start-{i}")
    g.ok("wait 0.016")
    drawn.append((time.monotonic() - g.started) * 1000.0)
    path = f"{work}/start-{i}.png"
    g.ok(f"shot {path}")
    shot.append((time.monotonic() - g.started) * 1000.0)
    if not os.path.exists(path):
        raise RuntimeError("the start-up shot was answered but not written")
    g.finish()
results["startup_drawn"] = spread(drawn)
results["startup_shot"] = spread(shot)

# --- every screen, headless and in a window, in turns ----------------------------------------
visit = []
for line in open(demo):
    line = line.strip()
    if line and not line.startswith("#") and not line.startswith("shot ") and line != "quit":
        visit.append(line)


def play_visit(args, name, windowed=False):
    g = Game(args, name, windowed)
    for line in visit:
        g.ok(line)
    frames = g.frame()
    cpu, rss = g.finish()
    return cpu, rss, frames, g.log


kinds = {
    "d1": ["--headless", "--draw-every-frame", "--density", "1"],
    "d2": ["--headless", "--draw-every-frame", "--density", "2"],
    "dw": ["--headless", "--draw-every-frame", "--density", window_density],
    # The same at a window's pace, sixty frames a second of wall time: the window without its
    # window, so what the window itself costs can be told from what drawing at that pace costs.
    "dwr": ["--headless", "--draw-every-frame", "--real-time", "--density", window_density],
}
visits = {k: [] for k in list(kinds) + ["window"]}
window_log = ""
for i in range(runs):
    for kind, args in kinds.items():
        progress(f"visit {i + 1}/{runs}, headless {' '.join(args[1:])}")
        visits[kind].append(play_visit(args, f"visit-{kind}-{i}"))
    if display:
        progress(f"visit {i + 1}/{runs}, in a window (about 70 s)")
        result = play_visit(["--scale", window_scale], f"visit-window-{i}", windowed=True)
        visits["window"].append(result)
        window_log = result[3]
for kind, list_ in visits.items():
    if list_:
        results[f"visit_{kind}_cpu"] = spread([v[0] for v in list_])
        results[f"visit_{kind}_rss"] = spread([v[1] for v in list_])
        results[f"visit_{kind}_frames"] = list_[0][2]
if visits["window"]:
    # Runs i of both kinds ran one after the other: their ratio is taken pair by pair.
    results["visit_ratio"] = spread([w[0] / h[0] for w, h in zip(visits["window"], visits["dw"])])
    results["visit_ratio_paced"] = spread([w[0] / h[0] for w, h in zip(visits["window"], visits["dwr"])])
    text = open(window_log).read()
    size = re.search(r"window: (\d+) x (\d+)", text)
    results["window_size"] = f"{size.group(1)} x {size.group(2)}" if size else "?"
    # The window draws at its own pixels a point: its width over the design's 768 points.
    results["window_density"] = f"{int(size.group(1)) / 768:.4g}" if size else window_density

# --- the spa at rest in a window ------------------------------------------------------------
if display:
    progress(f"the spa at rest in a window, {runs} stretches of 5 s")
    g = Game(["--scale", window_scale], "spa-window", windowed=True)
    for line in ["wait 8", "tap 385 100", "wait 4.1", "tap 384 512", "wait 3"]:
        g.ok(line)
    scene = json.dumps(json.loads(g.ask("dump -"))["scene"])
    if "spa" not in scene.lower():
        print("perf-table: the window does not show the spa", file=sys.stderr)
    per_frame = []
    for i in range(runs):
        f0 = g.frame()
        c0 = g.cpu()
        g.ok("wait 5")
        c1 = g.cpu()
        f1 = g.frame()
        per_frame.append((c1 - c0) * 1000.0 / max(1, f1 - f0))
    g.finish()
    results["spa_window_cpu_frame"] = spread(per_frame)

# The load once every timed run is over; re-encoding the pictures below loads the machine itself.
results["load_after"] = ", ".join(f"{x:.2f}" for x in os.getloadavg())

# --- the pictures on disk -------------------------------------------------------------------
manifest = json.load(open(f"{resources}/manifest.json"))
files = [a["file"] for a in manifest["assets"] if a.get("kind") == "picture"]
sizes = {f: os.path.getsize(f"{resources}/{f}") for f in files}
results["pictures"] = {
    "count": len(files),
    "d1": sum(s for f, s in sizes.items() if not f.endswith("@2x.png")),
    "d2": sum(s for f, s in sizes.items() if f.endswith("@2x.png")),
}
if reencode != "0":
    copy = f"{work}/pictures"
    os.makedirs(copy)
    tools = {
        "optipng -o2": lambda src, dst: ["optipng", "-quiet", "-o2", "-out", dst, src],
        "zopflipng": lambda src, dst: ["zopflipng", "-y", src, dst],
        "cwebp -lossless": lambda src, dst: ["cwebp", "-quiet", "-lossless", "-z", "9", src, "-o", dst],
    }
    for name, command in tools.items():
        progress(f"the pictures re-encoded with {name}")
        started = time.monotonic()

        def one(f):
            dst = f"{copy}/{f}.out"
            subprocess.run(command(f"{resources}/{f}", dst), check=True, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            size = os.path.getsize(dst)
            os.remove(dst)
            return size

        # Half the machine: zopflipng takes about a minute of CPU a large picture.
        with ThreadPoolExecutor(max_workers=max(1, (os.cpu_count() or 2) // 2)) as pool:
            total = sum(pool.map(one, files))
        results["pictures"][name] = total
        results["pictures"][name + " seconds"] = time.monotonic() - started

json.dump(results, open(f"{work}/game.json", "w"), indent=1)
EOF


python3 - "$work" "$runs" "$rounds" <<'EOF'
import json, re, sys

work, runs, rounds = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
game = json.load(open(f"{work}/game.json"))
compositor = open(f"{work}/compositor.txt").read()

# bench_compositor: "case median min max" and "ratio median min max" lines.
cases, ratios = {}, {}
for m in re.finditer(r"^(\S+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)$", compositor, re.M):
    cases[m.group(1)] = tuple(float(m.group(i)) for i in (2, 3, 4))
for m in re.finditer(r"^(\S+) / (\S+(?: floor)?)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)$", compositor, re.M):
    ratios[(m.group(1), m.group(2))] = tuple(float(m.group(i)) for i in (3, 4, 5))
kernels = re.search(r"^kernels: (\S+)", compositor, re.M)
kernels = kernels.group(1) if kernels else "?"

# bench_screens: the aggregates of every case.
screens = {}
for b in json.load(open(f"{work}/screens.json"))["benchmarks"]:
    if b.get("run_type") == "aggregate" and "error_occurred" not in b:
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        name = re.sub(r"/(repeats|min_time):[^/]*", "", b["run_name"])
        screens.setdefault(name, {})[b["aggregate_name"]] = b["real_time"] * scale

render = open(f"{work}/render.txt").read()
partial = open(f"{work}/partial.txt").read()
runner = open(f"{work}/runner.txt").read()


def render_line(what):
    m = re.search(rf"^\s+{re.escape(what)}\s+([\d.]+) (?:ms|x) \(([\d.]+) - ([\d.]+)\)", render, re.M)
    return tuple(float(m.group(i)) for i in (1, 2, 3)) if m else None


def fmt(v, digits=2):
    return f"{v:.{digits}f}"


def with_spread(t, unit, digits=2):
    """median (min-max) unit"""
    if t is None:
        return "—"
    median, low, high = t
    return f"{fmt(median, digits)} {unit} ({fmt(low, digits)}–{fmt(high, digits)})"


def game_spread(key, unit, digits=1, scale=1.0):
    s = game.get(key)
    if s is None:
        return None, "—"
    t = (s["median"] * scale, s["min"] * scale, s["max"] * scale)
    return t[0], with_spread(t, unit, digits)


def verdict(value, aim, below=True):
    if value is None:
        return "—"
    return "met" if (value <= aim if below else value >= aim) else "**missed**"


rows = []


def row(what, figure, aim, check, plain="—"):
    rows.append(f"| {what} | {figure} | {aim} | {check} | {plain} |")


labels = [("splash", "splash"), ("home", "home"), ("carousel", "carousel"),
          ("spa", "spa, a mask being rubbed on"), ("makeup", "makeup, a list swinging"),
          ("dressup", "dress-up, a list swinging"), ("settings", "settings panel open over dress-up")]

# The spa at density 1 against its aims.
floor = cases.get("floor/plainLoop")
copy = cases.get("floor/memcpy")
spa = cases.get("spa/compositor")
row("spa's busiest frame, compositor, density 1 (768 x 1024)", with_spread(spa, "ms"), "≤ 2.0 ms",
    verdict(spa and spa[0], 2.0), with_spread(cases.get("spa/plainSdl"), "ms"))
speedup = ratios.get(("spa/plainSdl", "spa/compositor"))
row("spa, density 1: plain SDL time / compositor time", with_spread(speedup, "x"), "≥ 2.5 x",
    verdict(speedup and speedup[0], 2.5, below=False), "—")
row("the floor: one full-screen 768 x 1024 premultiplied blend by a plain loop the compiler vectorises "
    f"(the compositor's own {kernels} kernel: {with_spread(cases.get('floor/kernelOver'), 'ms', 3)}; "
    f"memcpy of the same pixels: {with_spread(copy, 'ms', 3)})", with_spread(floor, "ms", 3), "—", "—")
over_floor = ratios.get(("spa/compositor", "frame floor"))
covered = re.search(r"^spa pictures cover ([\d.]+) screens", compositor, re.M)
covered = f"{float(covered.group(1)):.2f}" if covered else "?"
row(f"spa, density 1: compositor time / the frame's floor (the plain loop's blend times the {covered} screens "
    "of pixels the frame's pictures cover, counted from its draw list)",
    with_spread(over_floor, "x"), "≤ 1.5 x", verdict(over_floor and over_floor[0], 1.5), "—")
for key, label in labels:
    t = cases.get(f"{key}/compositor@2x")
    row(f"busiest frame, compositor, density 2 (1536 x 2048): {label}", with_spread(t, "ms"), "≤ 8 ms",
        verdict(t and t[0], 8.0), with_spread(cases.get(f"{key}/plainSdl@2x"), "ms"))

# The window.
if "spa_window_cpu_frame" in game:
    value, text = game_spread("spa_window_cpu_frame", "ms", 2)
    aim = 7 * floor[0] if floor else None
    row(f"spa at rest in a window of {game.get('window_size', '?')} (density {game.get('window_density', '?')}): "
        "the game's CPU a frame, against the floor (the plain loop's full-screen blend)", text,
        f"≤ 7 x floor = {fmt(aim, 2)} ms" if aim else "7 x floor", verdict(value, aim) if aim else "—")
if "visit_ratio" in game:
    value, text = game_spread("visit_ratio", "x", 2)
    w = game["visit_window_cpu"]["median"]
    h = game["visit_dw_cpu"]["median"]
    row(f"every screen visited: CPU in the window / headless with every frame drawn at the window's density "
        f"({w:.1f} s / {h:.1f} s)", text, "≤ 1.3 x", verdict(value, 1.3))
if "visit_ratio_paced" in game:
    value, text = game_spread("visit_ratio_paced", "x", 2)
    w = game["visit_window_cpu"]["median"]
    h = game["visit_dwr_cpu"]["median"]
    row(f"the same, against headless at the window's pace, 60 frames a second (--real-time) "
        f"({w:.1f} s / {h:.1f} s)", text, "—", "—")

# Memory.
for key, label, aim in [("visit_d1_rss", "headless, every frame drawn, density 1", 64),
                        ("visit_d2_rss", "headless, every frame drawn, density 2", 150),
                        ("visit_window_rss", f"in the window (density {game.get('window_density', '?')}, "
                         "pictures read at density 2)", None)]:
    if key in game:
        value, text = game_spread(key, "MiB", 0)
        if aim is None and "visit_dw_rss" in game:
            # The window against the same visit headless at the window's density.
            headless = game["visit_dw_rss"]["median"]
            row(f"peak memory after visiting every screen, {label}, against {headless:.0f} MiB headless at the "
                "window's density", text, f"≤ 1.3 x = {1.3 * headless:.0f} MiB", verdict(value, 1.3 * headless))
        elif aim is not None:
            row(f"peak memory after visiting every screen, {label}", text, f"≤ {aim} MiB", verdict(value, aim))

# Drawing only what changes, against drawing the frame whole (bench_partial_redraw).
for m in re.finditer(r"^(\S+)/(rest|drag)/d(\d) partial / whole\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)$", partial, re.M):
    screen, state, density = m.group(1), m.group(2), m.group(3)
    t = tuple(100.0 * float(m.group(i)) for i in (4, 5, 6))
    aim = 10.0 if state == "rest" else 25.0
    row(f"{screen} {'at rest' if state == 'rest' else 'in a drag'}, density {density}: frames drawn as the game "
        "draws them (the tiles that change) / the same frames drawn whole", with_spread(t, "%", 0), f"≤ {aim:.0f} %",
        verdict(t[0], aim))

# The headless runner against an older build (bench/runner_speed.sh), when asked for.
m = re.search(r"^this / (\S+): ([\d.]+) x \(([\d.]+)-([\d.]+)\)", runner, re.M)
if m:
    this = re.search(r"^\s*this: ([\d.]+) s", runner, re.M)
    other = re.search(rf"^\s*{re.escape(m.group(1))}: ([\d.]+) s", runner, re.M)
    commands = re.search(r"^(\d+) commands", runner, re.M)
    ratio_ = tuple(float(m.group(i)) for i in (2, 3, 4))
    row(f"the headless runner's long script ({commands.group(1) if commands else '?'} commands, 12.6 min of game "
        f"time, no shots): wall time of this build / {m.group(1)}'s "
        f"({this.group(1) if this else '?'} s / {other.group(1) if other else '?'} s)",
        with_spread(ratio_, "x"), "≤ 1.0 x", verdict(ratio_[0], 1.0))

# Pictures.
p = game["pictures"]
both = (p["d1"] + p["d2"]) / 1e6
row(f"the game's pictures on disk, both densities ({p['count']} files: {p['d1'] / 1e6:.1f} MB at density 1, "
    f"{p['d2'] / 1e6:.1f} MB at density 2)", f"{both:.1f} MB", "≤ 20 MB", verdict(both, 20.0))
for tool in ["optipng -o2", "zopflipng", "cwebp -lossless"]:
    if tool in p:
        row(f"the same pictures re-encoded by {tool} (a copy, measured only)",
            f"{p[tool] / 1e6:.1f} MB ({100.0 * (1 - p[tool] / (p['d1'] + p['d2'])):.0f}% less)", "—", "—")

# Start-up.
_, text = game_spread("startup_drawn", "ms", 1)
row("start-up: process start to the end of its first drawn frame (headless)", text, "—", "—")
_, text = game_spread("startup_shot", "ms", 1)
row("start-up: process start to its first frame written as a shot", text, "—", "—")

# bench_screens and bench_render.
def screen_case(name):
    s = screens.get(name)
    return (s["median"], s["min"], s["max"]) if s and "min" in s else None


for key, label in labels:
    t = screen_case(f"BM_Frame/{key}/game")
    row(f"one whole fixed step at its busiest, density 1: {label}", with_spread(t, "ms"), "8 ms",
        verdict(t and t[0], 8.0), with_spread(screen_case(f"BM_Frame/{key}/plainSdl"), "ms"))
for key, label in labels:
    if key == "settings":
        continue
    t = screen_case(f"BM_Build/{key}/warm")
    row(f"build {label.split(',')[0]}, warm cache", with_spread(t, "ms", 3), "16 ms", verdict(t and t[0], 16.0))
sprites = render_line("engine, compositor")
row("1,000 moving sprites, a quarter turning (bench_render), engine with the compositor",
    with_spread(sprites, "ms"), "8 ms", verdict(sprites and sprites[0], 8.0),
    with_spread(render_line("plain SDL"), "ms"))

print("| measure | figure: median (min–max) | aim | aim met | plain SDL, same run |")
print("| --- | ---: | ---: | --- | ---: |")
print("\n".join(rows))
print()
before = open(f"{work}/load-before.txt").read().strip().split("load average: ")[-1]
print(f"Load average (1, 5 and 15 minutes) before the first benchmark: {before}; after the last timed run: "
      f"{game['load_after']}. Game runs: {runs} of each kind; bench_compositor: {rounds} rounds.")
EOF
