#!/usr/bin/env bash
# Checks that the game in a real window shows the same picture as a headless run of the same
# moment. Plays one script headless and in a window on a virtual X display (Xvfb) at one pixel
# per design point, then compares three pictures: the headless shot, the windowed shot, and what
# the X server shows on its screen.
#
#   scripts/check-xvfb.sh [path/to/lumirelle]
#
# Exits 0 when they match, 1 when they do not, 77 when a tool it needs is missing. With
# LUMI_XVFB_KEEP=DIR the pictures and the window's log are copied to DIR.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
game="${1:-$root/build/release/platform/lumirelle}"

if [ "${2:-}" = "--inside-display" ]; then
    # Runs on the virtual display: drive the window through the script protocol, then grab the
    # screen while the stopped frame is shown.
    work="$3"
    # Under AddressSanitizer the display libraries (D-Bus, the GL driver SDL loads and unloads)
    # leave allocations behind at exit; our own code's leaks are checked by the headless runs.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    coproc GAME { "$game" --scale 1 --script - --data-dir "$work/data-window" 2>"$work/window.log"; }
    ask() {
        echo "$1" >&"${GAME[1]}"
        local answer=""
        read -r -t 60 answer <&"${GAME[0]}" || true
        if [ "$answer" != "ok" ]; then
            echo "window run: '$1' got '$answer'" >&2
            return 1
        fi
    }
    while read -r line; do
        ask "${line//@OUT@/$work/windowed.png}"
    done <"$work/script.txt"
    # Frozen in the background, the window keeps presenting the same frame; give it a few.
    ask "wait 0.3"
    import -window root "$work/screen.png"
    ask "quit"
    wait "$GAME_PID"
    exit 0
fi

for tool in xvfb-run Xvfb import compare; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "check-xvfb: $tool is not installed" >&2
        exit 77
    fi
done
if [ ! -x "$game" ]; then
    echo "check-xvfb: no program at $game (build the lumirelle target first)" >&2
    exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# One moment of play: actions, particles and a touch under way; then the loop is stopped (the
# lifecycle's background) so the frame stays put for the screen grab.
cat >"$work/script.txt" <<'SCRIPT'
wait 1
tap 200 300
drag 600 200 300 800 0.5
wait 0.25
background
shot @OUT@
SCRIPT

sed "s|@OUT@|$work/headless.png|" "$work/script.txt" |
    "$game" --headless --script - --data-dir "$work/data-headless" >"$work/headless.out"
if grep -v '^ok$' "$work/headless.out" >&2; then
    echo "check-xvfb: the headless run did not answer ok to every line" >&2
    exit 1
fi

# 768 x 1024 at 24 bits: the window fills the screen exactly, one pixel per design point.
xvfb-run -a -s "-screen 0 768x1024x24" bash "$0" "$game" --inside-display "$work"

status=0
same() { # picture, picture, what
    local differing
    differing="$(compare -metric AE -fuzz 1% "$1" "$2" null: 2>&1 || true)"
    if [ "$differing" = "0" ]; then
        echo "check-xvfb: $3: same picture"
    else
        echo "check-xvfb: $3: $differing pixels differ" >&2
        status=1
    fi
}
same "$work/headless.png" "$work/windowed.png" "headless shot vs windowed shot"
same "$work/headless.png" "$work/screen.png" "headless shot vs the window on the X screen"
if [ -n "${LUMI_XVFB_KEEP:-}" ]; then
    mkdir -p "$LUMI_XVFB_KEEP"
    cp "$work"/*.png "$work/window.log" "$LUMI_XVFB_KEEP"/
    echo "check-xvfb: pictures kept in $LUMI_XVFB_KEEP" >&2
fi
exit $status
