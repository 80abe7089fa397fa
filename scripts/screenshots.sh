#!/usr/bin/env bash
# Takes the README's screenshots from the running program: starts a private X
# server (Xvfb), the switcher simulator and ridadu8r8 connected to it, and saves
#   docs/images/main-window.png  the main window, its lamps lit by the simulator
#   docs/images/traffic-window.png  the Traffic window (Ctrl+L) after three crosspoint
#                                clicks, with named inputs and outputs
#   docs/images/edid-window.png  the EDID window after "Read EDID" on input 1
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default build/; built first)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
out="$root/docs/images"
"$root/scripts/build.sh" "$build"
mkdir -p "$out"

work=$(mktemp -d)
pids=()
cleanup() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "screenshots: $*" >&2
  for log in sim.log app.log; do
    [ -s "$work/$log" ] && { echo "--- $log" >&2; tail -n 20 "$work/$log" >&2; }
  done
  exit 1
}

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
  local tries=$1
  shift
  for ((; tries > 0; tries--)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# A window's picture as PNG, without metadata, so an unchanged window gives an unchanged file.
snap() { import -window "$1" -strip -define png:exclude-chunks=date,time "$2"; }

# A private X server on the first free display; it writes the number when ready.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_for 100 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

"$build/sim/ridadu-sim" --link "$work/com1" >"$work/sim.out" 2>"$work/sim.log" &
pids+=($!)
wait_for 100 test -e "$work/com1" || fail "the simulator did not start"

cd "$work"
echo 0 >COMPORT # COM1, which RIDADU_COM1 maps to the simulator
# Names for the ports, in a settings file of this run's own.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/ridadu8r8"
cat >"$XDG_CONFIG_HOME/ridadu8r8/ridadu8r8.conf" <<'NAMES'
[names]
inputs=Blu-ray, Laptop, Camera, Media player, Stage PC, Lectern, Satellite, Signage
outputs=Lobby, Bar, Projector, Stage left, Stage right, Green room, Recorder, Stream
NAMES
RIDADU_COM1="$work/com1" "$build/ridadu8r8" >"$work/app.log" 2>&1 &
app=$!
pids+=("$app")

# Finds the program's top-level window with exactly this title.
window() { xdotool search --all --onlyvisible --pid "$app" --name "^$1\$" 2>/dev/null | head -n 1; }
main=""
find_main() { main=$(window 'RIDADU 8R8') && [ -n "$main" ]; }
wait_for 200 find_main || fail "the main window did not appear"

# The switcher answers the connection check with its routing (code 11), which lights the lamps.
wait_for 100 grep -q '^-> 7B 7B 11 ' "$work/sim.log" || fail "the simulator never answered"
sleep 1 # let the lamps be drawn
snap "$main" "$out/main-window.png"
echo "screenshots: $out/main-window.png"

# Three crosspoint clicks (output 3 from input 5, output 1 from input 2, output 8
# from input 8; button centres in pixels), then Ctrl+L with the pointer over the
# main window, which has the keyboard without a window manager.
for at in "536 196" "440 92" "904 404"; do
  xdotool mousemove --window "$main" $at click 1
  sleep 0.3
done
xdotool key ctrl+l
traffic=""
find_traffic() { traffic=$(window 'Traffic') && [ -n "$traffic" ]; }
wait_for 100 find_traffic || fail "the Traffic window did not open on Ctrl+L"
sleep 1 # its next refresh and drawing
snap "$traffic" "$out/traffic-window.png"
echo "screenshots: $out/traffic-window.png"
xdotool windowunmap "$traffic" # out of the way of the clicks below

# Positions inside the windows, from their fixed layouts (15 twips make a pixel;
# there is no window manager, so no frame): "EDID Set" sits in the message frame
# at (8, 8), itself at (8, 20) in it, 66 x 25; "Read EDID" at (304, 340), 72 x 25.
edid_set_button=(49 40)
read_edid_button=(340 352)

xdotool mousemove --window "$main" "${edid_set_button[@]}" click 1
edid=""
find_edid() { edid=$(window 'EDID') && [ -n "$edid" ]; }
wait_for 100 find_edid ||
  fail "the EDID window did not open after clicking \"EDID Set\" at ${edid_set_button[*]};" \
    "docs/images/edid-window.png was left as it was"

# Read back input 1's EDID: 16 requests, the last one at offset F0.
xdotool mousemove --window "$edid" "${read_edid_button[@]}" click 1
wait_for 150 grep -q '^-> 7B 7B 15 12 00 F0 ' "$work/sim.log" ||
  echo "screenshots: the EDID read-back did not finish; taking the EDID window as it is" >&2
sleep 1 # the last block, the check and the status text
snap "$edid" "$out/edid-window.png"
echo "screenshots: $out/edid-window.png"
