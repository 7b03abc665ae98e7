#!/usr/bin/env bash
# Checks what only a real desktop shows: the programs run on an X server
# (Xvfb) under a window manager (openbox) and are driven with xdotool. Each
# check is one function named check_*; it leaves a picture in the folder named
# as the first argument (build/desktop-checks unless named) and says why it
# failed. The script exits non-zero when any check fails.
set -euo pipefail
source "$(dirname "$0")/common.sh"
REQUIRED_PACKAGES+=(xvfb openbox x11-utils xdotool imagemagick)
JOBS="${BUILD_JOBS:-$JOBS}"

OUT="$(realpath -m "${1:-$ROOT/build/desktop-checks}")"
BUILD="$ROOT/build/default"
PROGRAMS=(Ejemplos)

ensure_packages
for p in "${PROGRAMS[@]}"; do
  build_target "$BUILD" "$p" -DCMAKE_BUILD_TYPE=RelWithDebInfo
done
mkdir -p "$OUT"
rm -f "$OUT"/*.png

SCRATCH="$(mktemp -d)"
PIDS=()
cleanup() {
  local pid
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$SCRATCH"
}
trap cleanup EXIT

start_desktop "$SCRATCH"

export QT_QPA_PLATFORM=xcb

# start <program> [arguments...]: runs it from a scratch folder of its own
# with an empty settings file; sets PID and WIN (its first visible window).
start() {
  local program="$1"
  shift
  local folder
  folder="$(mktemp -d "$SCRATCH/$program.XXXX")"
  (cd "$folder" && VBRT_REGISTRY="$folder/registry.txt" exec "$BUILD/bin/$program" "$@") >"$folder.log" 2>&1 &
  PID=$!
  PIDS+=("$PID")
  WIN="$(timeout 20 xdotool search --sync --onlyvisible --pid "$PID" | head -1)" || {
    echo "$program showed no window; its output:" >&2
    cat "$folder.log" >&2
    return 1
  }
}

stop() {
  kill "$PID" 2>/dev/null || true
  wait "$PID" 2>/dev/null || true
}

# wait_windows <count>: until the program shows that many windows, and the
# window manager has had time to place and activate them.
wait_windows() {
  for _ in $(seq 100); do
    [ "$(xdotool search --onlyvisible --pid "$PID" 2>/dev/null | wc -l)" -ge "$1" ] && break
    sleep 0.1
  done
  sleep 1.5
}

# shot <name>: the whole screen.
shot() { import -window root "$OUT/$1.png"; }

# The window the window manager calls active, and the one that has the
# keyboard: a manager can mark one active while another keeps the keys.
active_title() { xdotool getactivewindow getwindowname 2>/dev/null || echo '(none)'; }
focus_title() { xdotool getwindowfocus getwindowname 2>/dev/null || echo '(none)'; }

# The title of the window the window manager stacks above all others.
top_title() {
  local top
  top="$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/.*, //')"
  xdotool getwindowname "$((top))" 2>/dev/null || echo '(none)'
}

# expect <what> <wanted> <seen>
expect() {
  [ "$2" = "$3" ] && return 0
  echo "  $1: wanted \"$2\", saw \"$3\"" >&2
  return 1
}

check_ejemplos_location_form_in_front() {
  local form="Localización de MATLAB.EXE" ok=0
  start Ejemplos 2 || return 1
  wait_windows 2
  shot ejemplos-location-form
  expect "active window" "$form" "$(active_title)" || ok=1
  expect "keyboard focus" "$form" "$(focus_title)" || ok=1
  expect "top window" "$form" "$(top_title)" || ok=1
  stop
  return "$ok"
}

# The chooser's Aceptar opens the form in front, and brings it back in front
# when the user has clicked the chooser since.
check_ejemplos_aceptar_brings_the_location_form_in_front() {
  local form="Localización de MATLAB.EXE" ok=0
  start Ejemplos || return 1
  wait_windows 1
  xdotool key alt+a
  wait_windows 2
  shot ejemplos-aceptar
  expect "active window after Aceptar" "$form" "$(active_title)" || ok=1
  expect "top window after Aceptar" "$form" "$(top_title)" || ok=1
  xdotool mousemove --window "$WIN" 30 30 click 1
  sleep 1
  expect "active window after a click on the chooser" "Ejemplos interactivos del Varnelia" "$(active_title)" || ok=1
  xdotool key alt+a
  sleep 1.5
  shot ejemplos-aceptar-again
  expect "active window after Aceptar again" "$form" "$(active_title)" || ok=1
  expect "keyboard focus after Aceptar again" "$form" "$(focus_title)" || ok=1
  expect "top window after Aceptar again" "$form" "$(top_title)" || ok=1
  stop
  return "$ok"
}

CHECKS=(
  check_ejemplos_location_form_in_front
  check_ejemplos_aceptar_brings_the_location_form_in_front
)

FAILED=()
for c in "${CHECKS[@]}"; do
  if "$c"; then
    echo "pass  $c"
  else
    echo "FAIL  $c"
    FAILED+=("$c")
  fi
done
echo "${#CHECKS[@]} checks, ${#FAILED[@]} failed; pictures in $OUT"
[ ${#FAILED[@]} -eq 0 ]
