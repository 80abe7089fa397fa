#!/usr/bin/env bash
# Random hands: throws random clicks, keys and wheel notches at every window of
# ridadu8r8 on a private X server (Xvfb), connected to the simulator, which
# sends junk between its replies. Build with the sanitizers first, so a fault
# stops the program with a report:
#   scripts/build.sh build-asan -DRIDADU_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
#   scripts/monkey.sh build-asan 180        # build folder, seconds (default 120)
# Fails when the program dies, or a sanitizer reports, before the time is up.
# Only ever against the simulator: it presses Reset, Download and everything else.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-"$root/build-asan"}")
seconds=${2:-120}
seed=${RIDADU_MONKEY_SEED:-$RANDOM}
RANDOM=$seed

tool=monkey
# shellcheck source=private_x.sh
. "$root/scripts/private_x.sh"
start_private_x 1280x800x24

"$build/sim/ridadu-sim" --link "$work/com1" --noise junk \
  --edid-file "1:$root/tests/data/edid/lg-tv-sscr2.bin" >/dev/null 2>"$work/sim.log" &
pids+=($!)
wait_for 100 test -e "$work/com1" || fail "the simulator did not start"

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Settings and the remembered port stay inside this run.
export XDG_CONFIG_HOME="$work/config"
cd "$work"
echo 0 >COMPORT
RIDADU_COM1="$work/com1" "$build/ridadu8r8" >"$work/app.log" 2>&1 &
app=$!
pids+=("$app")
wait_for 200 xdotool search --onlyvisible --pid "$app" --name . >/dev/null ||
  fail "the main window did not appear"

keys=(Delete BackSpace Escape Return Tab space Up Down Left Right Home End Page_Down
  ctrl+v ctrl+z ctrl+a ctrl+x ctrl+c ctrl+l shift+Insert alt+Down F4 0 5 9 a F x period minus)
actions=0
end=$((SECONDS + seconds))
echo "monkey: seed $seed, ${seconds}s on $DISPLAY"
while ((SECONDS < end)) && kill -0 "$app" 2>/dev/null; do
  mapfile -t windows < <(xdotool search --onlyvisible --pid "$app" --name . 2>/dev/null || true)
  ((${#windows[@]})) || { sleep 0.1; continue; }
  window=${windows[RANDOM % ${#windows[@]}]}
  geometry=$(xdotool getwindowgeometry --shell "$window" 2>/dev/null) || continue
  eval "$geometry"
  ((WIDTH > 0 && HEIGHT > 0)) || continue
  x=$((RANDOM % WIDTH)) y=$((RANDOM % HEIGHT))
  case $((RANDOM % 10)) in
  0 | 1 | 2 | 3) xdotool mousemove --window "$window" "$x" "$y" click 1 2>/dev/null || true ;;
  4) xdotool mousemove --window "$window" "$x" "$y" click $((4 + RANDOM % 2)) 2>/dev/null || true ;;
  # Middle click pastes; a right click opens the context menus (ports, traffic, names, locks).
  5) xdotool mousemove --window "$window" "$x" "$y" click $((2 + RANDOM % 2)) 2>/dev/null || true ;;
  *) xdotool key --window "$window" "${keys[RANDOM % ${#keys[@]}]}" 2>/dev/null || true ;;
  esac
  actions=$((actions + 1))
  sleep 0.05
done

if ! kill -0 "$app" 2>/dev/null; then
  wait "$app" && status=0 || status=$?
  echo "monkey: the program ended (status $status) after $actions actions (seed $seed)" >&2
  tail -n 40 "$work/app.log" >&2
  exit 1
fi
if grep -q -E "AddressSanitizer|runtime error|LeakSanitizer" "$work/app.log"; then
  echo "monkey: a sanitizer reported after $actions actions (seed $seed)" >&2
  cat "$work/app.log" >&2
  exit 1
fi
echo "monkey: $actions actions, the program is still up and clean (seed $seed)"
