#!/usr/bin/env bash
# Shoots the programs as a user sees them: a real X server (Xvfb) with a window
# manager (openbox) drawing the frames and title bars. Pictures go into the
# folder named as the first argument (build/screenshots unless named), with
# windows.txt listing the title of the active window in every picture.
set -euo pipefail
source "$(dirname "$0")/common.sh"
JOBS="${BUILD_JOBS:-$JOBS}"

OUT="$(realpath -m "${1:-$ROOT/build/screenshots}")"
BUILD="$ROOT/build/default"
PROGRAMS=(TAVRIN Tolbane Kadi1 Ejemplos)

open_desktop "${PROGRAMS[@]}"
mkdir -p "$OUT"
rm -f "$OUT"/*.png "$OUT/windows.txt"
# The launchers keep their settings here, never in the user's own file nor
# the machine's.
export VBRT_REGISTRY="$SCRATCH/registry.txt" VBRT_MACHINE_REGISTRY="$SCRATCH/machine.txt"

# start <program>: runs it from its own scratch folder; sets PID and WIN.
start() {
  mkdir -p "$SCRATCH/$1"
  launch "$SCRATCH/$1" "$SCRATCH/$1.log" "$1"
  sleep 1
}

# shot <name>: the whole screen, and the active window's title for the record.
shot() {
  sleep 1
  import -window root "$OUT/$1.png"
  printf '%s.png\t%s\n' "$1" "$(xdotool getactivewindow getwindowname 2>/dev/null || echo '(none)')" >>"$OUT/windows.txt"
}

# keys <keys...>: typed into the program's main window.
keys() {
  xdotool windowactivate --sync "$WIN" 2>/dev/null || true
  xdotool key --delay 150 "$@"
}

# menu <n>: opens the menu n places left of File (wrapping round to the
# right end), by a click on File and arrow keys.
menu() {
  xdotool windowactivate --sync "$WIN" 2>/dev/null || true
  xdotool mousemove --window "$WIN" 20 9 click 1
  sleep 0.5
  xdotool key --delay 150 $(printf 'Left %.0s' $(seq "$1"))
  sleep 0.5
}

stop() {
  kill "$PID" 2>/dev/null || true
  wait "$PID" 2>/dev/null || true
}

start TAVRIN
shot tavrin-main
keys ctrl+r && shot tavrin-registers
keys ctrl+m && shot tavrin-memory
keys ctrl+d && shot tavrin-disassembly
menu 2 && shot tavrin-window-menu
xdotool key b && shot tavrin-breakpoints
menu 7 && shot tavrin-memory-menu
xdotool key Return && shot tavrin-fill-memory
xdotool key Escape
menu 7 && xdotool key s && shot tavrin-show-address
xdotool key Escape
keys ctrl+b && shot tavrin-set-breakpoint
xdotool key Escape
menu 1 && shot tavrin-about-menu
xdotool key Escape Escape
stop

start Tolbane
shot tolbane-main
keys alt+y a && shot tolbane-about
xdotool key Escape
stop

for p in Kadi1 Ejemplos; do
  start "$p"
  shot "$(tr '[:upper:]' '[:lower:]' <<<"$p")-first-form"
  stop
done

echo "Screenshots in $OUT:"
cat "$OUT/windows.txt"
