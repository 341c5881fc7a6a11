#!/usr/bin/env bash
# The long form of the random player: builds the game with AddressSanitizer and
# UndefinedBehaviorSanitizer, then lets the seeded monkey play every seed for a long stretch of
# game time, one process per seed side by side, and prints a summary.
#
#   scripts/monkey.sh [--minutes N] [--seeds a,b,c] [--build DIR] [--jobs N] [--draw]
#
# Defaults: 30 game minutes for each of the seeds 1,2,3,4,5, in build/monkey-asan. --draw draws
# every frame with the software renderer so that screenshots and shares succeed (some fifty times
# slower; give it fewer minutes). Each seed's full output is kept in DIR/monkey-logs/seed-N.log.
# The summary ends with a table of the game seconds each seed played in each screen; every
# activity must have had at least a tenth of each seed's time.
# Exits 0 when every seed played clean, 1 when any seed found a fault (its log names the seed, the
# step and what failed), 2 for bad arguments.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
minutes=30
seeds="1,2,3,4,5"
build="$root/build/monkey-asan"
jobs="$(nproc)"
draw=()

while [ $# -gt 0 ]; do
    case "$1" in
        --minutes) minutes="${2:?}"; shift 2 ;;
        --seeds) seeds="${2:?}"; shift 2 ;;
        --build) build="${2:?}"; shift 2 ;;
        --jobs) jobs="${2:?}"; shift 2 ;;
        --draw) draw=(--monkey-draw); shift ;;
        -h|--help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "monkey.sh: unknown argument $1" >&2; exit 2 ;;
    esac
done
if ! [[ "$seeds" =~ ^[0-9]+(,[0-9]+)*$ ]]; then
    echo "monkey.sh: --seeds wants numbers separated by commas" >&2
    exit 2
fi

echo "== building with address,undefined sanitizers in $build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMI_SANITIZE=address,undefined \
    -DLUMI_BENCH=OFF >/dev/null
cmake --build "$build" --target lumirelle_assets test_game_monkey

program="$build/tests/test_game_monkey"
logs="$build/monkey-logs"
mkdir -p "$logs"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}halt_on_error=1:print_stacktrace=1"

echo "== the checks of the checks"
"$program" --gtest_filter='-RandomPlayer.*' --gtest_brief=1 >"$logs/checks.log" 2>&1 || {
    cat "$logs/checks.log"
    echo "monkey.sh: the watch's own tests fail" >&2
    exit 1
}

echo "== playing $minutes game minutes for each of the seeds $seeds ($jobs at a time)"
start=$(date +%s)
IFS=, read -r -a list <<<"$seeds"
pids=()
for seed in "${list[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        sleep 1
    done
    "$program" --gtest_filter="RandomPlayer.Seed$seed" --monkey-seeds="$seed" --monkey-minutes="$minutes" "${draw[@]}" \
        >"$logs/seed-$seed.log" 2>&1 &
    pids+=("$!")
done

failed=0
for i in "${!list[@]}"; do
    if ! wait "${pids[$i]}"; then
        failed=1
    fi
done
wall=$(($(date +%s) - start))

echo
echo "== summary"
total_minutes=0
total_steps=0
for seed in "${list[@]}"; do
    log="$logs/seed-$seed.log"
    line="$(grep -m1 "^monkey seed $seed:" "$log" || true)"
    if grep -q '^\[  PASSED  \]' "$log"; then
        verdict=clean
    else
        verdict=FAULT
    fi
    if [ -n "$line" ]; then
        echo "$verdict  ${line#monkey }"
        grep -A4 -m1 "^monkey seed $seed:" "$log" | tail -n 4
        game=$(sed -E 's/.*: ([0-9.]+) game minutes.*/\1/' <<<"$line")
        steps=$(sed -E 's/.* ([0-9]+) steps.*/\1/' <<<"$line")
        total_minutes=$(awk -v a="$total_minutes" -v b="$game" 'BEGIN { print a + b }')
        total_steps=$((total_steps + steps))
    else
        echo "$verdict  seed $seed: no figures (crashed or sanitizer report), see $log"
    fi
    if [ "$verdict" = FAULT ]; then
        grep -E 'Failure|seed [0-9]+, launch|ERROR: AddressSanitizer|runtime error' "$log" | head -n 12 | sed 's/^/    /'
    fi
done
echo "total: $total_minutes game minutes, $total_steps steps over ${#list[@]} seeds in ${wall} s wall" \
    "($(awk -v m="$total_minutes" -v w="$wall" 'BEGIN { if (w > 0) printf "%.1f", m * 60 / w; else print "-" }')x real time with all seeds side by side)"
echo
echo "== game seconds played in each screen"
for seed in "${list[@]}"; do
    played="$(grep -m1 '^  seconds played:' "$logs/seed-$seed.log" || true)"
    echo "seed $seed ${played#  seconds played:}"
done | awk '
    { seed[NR] = $2; for (i = 3; i <= NF; i++) { split($i, kv, "="); s[NR, kv[1]] = kv[2]; screens[kv[1]] = 1 } }
    END {
        n = 0
        for (name in screens) { names[++n] = name }
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (names[j] < names[i]) { t = names[i]; names[i] = names[j]; names[j] = t }
        printf "%-6s", "seed"; for (i = 1; i <= n; i++) printf " %13s", names[i]; printf "\n"
        for (r = 1; r <= NR; r++) {
            printf "%-6s", seed[r]
            for (i = 1; i <= n; i++) printf " %13s", ((r, names[i]) in s) ? s[r, names[i]] : "0"
            printf "\n"
        }
    }'
echo "logs: $logs"
exit "$failed"
