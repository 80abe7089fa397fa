#!/usr/bin/env bash
# Builds the program and shows it connected to the switcher simulator: the
# simulator runs on a pseudo-terminal and COM1 is mapped to it. Closing the
# window stops the simulator.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" "$root/build"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "demo: no display found; run this from a desktop session (or set DISPLAY)." >&2
  exit 1
fi

work="$root/build/demo"
mkdir -p "$work"
link="$work/com1"
# Input 1 holds a real TV's EDID, so the EDID window has a display to describe.
"$root/build/sim/ridadu-sim" --link "$link" --edid-file "1:$root/tests/data/edid/lg-tv-sscr2.bin" \
  2>"$work/sim.log" >"$work/sim.out" &
sim=$!
trap 'kill "$sim" 2>/dev/null; wait "$sim" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done
[ -e "$link" ] || { echo "demo: the simulator did not start; see $work/sim.log" >&2; exit 1; }

echo "demo: simulator on $(cat "$work/sim.out"), log in $work/sim.log"
echo "demo: from another terminal, try: RIDADU_COM1=$link $root/build/ridadu-ctl route 3 all"
cd "$work"
echo 0 >COMPORT # the demo always starts on COM1
RIDADU_COM1="$link" "$root/build/ridadu8r8"
