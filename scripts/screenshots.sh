#!/usr/bin/env bash
# Takes the README's screenshots from the running program: starts a private X
# server (Xvfb), the switcher simulator and ridadu8r8 connected to it, and saves
#   docs/images/main-window.png  the main window, its lamps lit by the simulator
#   docs/images/traffic-window.png  the Traffic window (Ctrl+L) after three crosspoint
#                                clicks, with named inputs and outputs
#   docs/images/take_mode.png    the main window in Take mode with three routes staged
#   docs/images/undo_menu.png    the right-click menu after the Take, Undo naming it
#   docs/images/edid-window.png  the EDID window after "Read EDID" on input 1, which holds
#                                a real TV's EDID
#   docs/images/edid_problems.png  the same after "Read EDID" on input 2, which holds that
#                                EDID with byte 126 claiming two extension blocks: the
#                                summary lists the problem at its top
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default build/; built first)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
out="$root/docs/images"
"$root/scripts/build.sh" "$build"
mkdir -p "$out"

tool=screenshots
# shellcheck source=private_x.sh
. "$root/scripts/private_x.sh"

# A window's picture as PNG, without metadata, so an unchanged window gives an unchanged file.
snap() { import -window "$1" -strip -define png:exclude-chunks=date,time "$2"; }

start_private_x 1024x768x24

# Input 2: the TV's EDID with byte 126 saying two extension blocks, block 0's
# checksum kept right.
problems="$work/problems.bin"
cp "$root/tests/data/edid/lg-tv-sscr2.bin" "$problems"
put_byte() { printf "\\x$(printf %02x "$2")" | dd of="$problems" bs=1 seek="$1" conv=notrunc status=none; }
put_byte 126 2
sum=0
for b in $(od -An -tu1 -v -N127 "$problems"); do sum=$((sum + b)); done
put_byte 127 $(((256 - sum % 256) % 256))

"$build/sim/ridadu-sim" --link "$work/com1" --edid-file "1:$root/tests/data/edid/lg-tv-sscr2.bin" \
  --edid-file "2:$problems" >"$work/sim.out" 2>"$work/sim.log" &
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

# Take mode (Ctrl+T) with three routes staged: output 4 and output 6 from input 6,
# output 5 from input 2. The keyboard back to the main window first: it went to
# the Traffic window, which is gone.
xdotool windowfocus --sync "$main"
xdotool key ctrl+t
sleep 0.3
for at in "840 196" "840 300" "440 300"; do
  xdotool mousemove --window "$main" $at click 1
  sleep 0.3
done
sleep 0.5
snap "$main" "$out/take_mode.png"
echo "screenshots: $out/take_mode.png"

# Take (Enter on the grid), then the right-click menu, whose Undo names that change.
xdotool key Return
wait_for 50 grep -q '^-> 7B 7B 01 02 05 28 ' "$work/sim.log" || fail "the Take was not answered"
sleep 0.5
xdotool mousemove --window "$main" 536 196 click 3
sleep 1
eval "$(xdotool getwindowgeometry --shell "$main")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -strip \
  -define png:exclude-chunks=date,time "$out/undo_menu.png"
echo "screenshots: $out/undo_menu.png"
xdotool key Escape # closes the menu
xdotool key ctrl+t # Take mode off again
sleep 0.3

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

# Port Select's "2" (the frame at (8, 314), the option at (60, 22) in it), then Read EDID.
input2_option=(76 346)
xdotool mousemove --window "$edid" "${input2_option[@]}" click 1
xdotool mousemove --window "$edid" "${read_edid_button[@]}" click 1
wait_for 150 grep -q '^-> 7B 7B 15 12 01 F0 ' "$work/sim.log" ||
  echo "screenshots: the read-back of input 2 did not finish; taking the EDID window as it is" >&2
sleep 1
snap "$edid" "$out/edid_problems.png"
echo "screenshots: $out/edid_problems.png"

# The main window under Fusion and a dark palette, as its test draws it
# (offscreen, with a settings folder of its own).
RIDADU_SCREENSHOT_DIR="$out" QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/dark-config" \
  "$build/tests/ui_test_dark_palette" screenshot >/dev/null
echo "screenshots: $out/dark_palette.png"
