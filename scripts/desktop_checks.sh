#!/usr/bin/env bash
# Checks what only a real desktop shows: the programs run on an X server
# (Xvfb) under a window manager (openbox) and are driven with xdotool. Each
# check is one function named check_*; it leaves a picture in the folder named
# as the first argument (build/desktop-checks unless named) and says why it
# failed. The script exits non-zero when any check fails.
set -euo pipefail
source "$(dirname "$0")/common.sh"
JOBS="${BUILD_JOBS:-$JOBS}"

OUT="$(realpath -m "${1:-$ROOT/build/desktop-checks}")"
BUILD="$ROOT/build/default"
PROGRAMS=(Ejemplos TAVRIN)

REQUIRED_PACKAGES+=(xclip)
open_desktop "${PROGRAMS[@]}"
mkdir -p "$OUT"
rm -f "$OUT"/*.png

# start <program> [arguments...]: runs it from a scratch folder of its own
# with empty settings files; sets PID and WIN (its first visible window).
start() {
  local program="$1"
  shift
  local folder
  folder="$(mktemp -d "$SCRATCH/$program.XXXX")"
  VBRT_REGISTRY="$folder/registry.txt" VBRT_MACHINE_REGISTRY="$folder/machine.txt" \
    launch "$folder" "$folder.log" "$program" "$@"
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

# --- TAVRIN ------------------------------------------------------------------
# A TAVRIN check reads its result back from outside the window system: a
# device plug-in logs every long the simulated program stores into it, the
# settings file keeps the reset parameters, and the clipboard holds what a
# field showed when Ctrl+C copied it.

# build_probe <folder>: the device at 0x80000; each long written at 0x80000 +
# offset becomes a line "offset value" of probe.txt in that folder.
build_probe() {
  cat >"$1/probe.c" <<'EOF'
#include <stdio.h>
#include "device_plugin.h"

static void WriteLong(uint32_t offset, uint32_t value) {
  FILE* f = fopen(PROBE_LOG, "a");
  if (!f) return;
  fprintf(f, "%X %08X\n", (unsigned)offset, (unsigned)value);
  fclose(f);
}

static DeviceDescriptor Descriptor = {
    "Probe", "Logs every long the program writes to it.", NULL, 0, 0,
    {DEVICE_MAGIC, 0x80000, 16, NULL, NULL, NULL, NULL, NULL, NULL, NULL, WriteLong},
};

DeviceDescriptor* GetDeviceInterface(void) { return &Descriptor; }
EOF
  cc -shared -fPIC -I "$ROOT/simulator/plugin" -DPROBE_LOG="\"$1/probe.txt\"" -o "$1/probe.so" "$1/probe.c"
  rm "$1/probe.c"
}

# build_second_device <folder>: a device that only takes room, eight bytes at
# 0x80100, listed after the probe.
build_second_device() {
  cat >"$1/second.c" <<'EOF'
#include <stddef.h>
#include "device_plugin.h"

static DeviceDescriptor Descriptor = {
    "Second", "Takes eight bytes and does nothing.", NULL, 0, 0,
    {DEVICE_MAGIC, 0x80100, 8, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL},
};

DeviceDescriptor* GetDeviceInterface(void) { return &Descriptor; }
EOF
  cc -shared -fPIC -I "$ROOT/simulator/plugin" -o "$1/second.so" "$1/second.c"
  rm "$1/second.c"
}

# srec <address> <hex bytes>: one S1 record.
srec() {
  local address=$(($1)) data=$2 count sum i
  count=$((${#data} / 2 + 3))
  sum=$((count + (address >> 8) + (address & 255)))
  for ((i = 0; i < ${#data}; i += 2)); do sum=$((sum + 16#${data:i:2})); done
  printf 'S1%02X%04X%s%02X\n' "$count" "$address" "$data" $((~sum & 255))
}

# The program: reset vectors (stack 0x8000, start 0x1000), then
#   1000 MOVE.L D0,$80000 / MOVE.L D3,$80004 / JMP $400
#   0400 MOVE.L D1,$80008 / MOVE.L D2,$8000C / STOP #$2700
# so the probe shows D0 and D3 and which of 0x400 and 0x406 the run passed.
write_program() {
  {
    srec 0x0000 0000800000001000
    srec 0x1000 23C00008000023C3000800044EF900000400
    srec 0x0400 23C10008000823C20008000C4E722700
  } >"$1/prog.h68"
}

# The settings file, laid out by hand: version 3, 20 values, then a note.
le32() {
  local v=$(($1 & 0xFFFFFFFF)) i
  for i in 0 8 16 24; do printf "\\x$(printf %02x $(((v >> i) & 255)))"; done
}
write_config() {
  local folder=$1 v
  shift
  {
    le32 3 && le32 20 && le32 1
    for v in "$@"; do le32 "$v"; done
    head -c 256 /dev/zero
  } >"$folder/tavrin.cfg"
}
# read_config <folder> <index>: one value of the settings file, in hex.
read_config() { printf '%X' "$(od -A n -t d4 -j $((12 + 4 * $2)) -N 4 "$1/tavrin.cfg" | tr -d ' ')"; }

# Where things are on the screen. The frame sits where openbox put it; inside
# it the layer's menu line is 20 pixels, the MDI client has no margin, and a
# tool window's client starts 4 pixels right and 24 down from its corner (the
# sub-window's border and caption as Qt's Fusion style draws them).
MENU_LINE=20
CHILD_LEFT=4
CHILD_TOP=24
REGISTERS_AT=(10 10)
# A caption's middle lies 11 pixels below a window's top edge, and its close
# box's middle 15 pixels left of its right edge. The registers window is 597
# pixels wide outside; a source editor 526, at the client's corner.
CAPTION_MIDDLE=11
CLOSE_BOX_FROM_RIGHT=15
REGISTERS_WIDTH=597
EDITOR_WIDTH=526
DISASSEMBLY_AT=(630 10)
BREAKPOINTS_AT=(630 450)

# settings <registers open> <disassembly open> [<breakpoints open>]: the
# frame 1200 x 880, the registers, disassembly and breakpoint windows open or
# not (1 or 0); the disassembly window opens last at start, so it is the
# active one when open.
settings() {
  echo 20 40 1200 880 "$1" "${REGISTERS_AT[@]}" 0 50 50 "${3:-0}" "${BREAKPOINTS_AT[@]}" "$2" "${DISASSEMBLY_AT[@]}" \
    0 0 0 0
}

# start_tavrin <settings...>: TAVRIN in a scratch folder of its own with the
# probe, a second device, the program and these settings; sets DIR, PID, WIN,
# FRAME_X, FRAME_Y.
start_tavrin() {
  DIR="$(mktemp -d "$SCRATCH/TAVRIN.XXXX")"
  build_probe "$DIR"
  build_second_device "$DIR"
  write_program "$DIR"
  write_config "$DIR" "$@"
  launch "$DIR" "$DIR.log" TAVRIN || return 1
  sleep 1
  xdotool windowactivate --sync "$WIN" 2>/dev/null || true
  eval "$(xwininfo -id "$WIN" | awk '/Absolute upper-left X/ {print "FRAME_X=" $NF} /Absolute upper-left Y/ {print "FRAME_Y=" $NF}')"
}

# exits: the program ended by itself within ten seconds.
exits() {
  for _ in $(seq 100); do
    kill -0 "$PID" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

keys() {
  xdotool key --delay 120 "$@"
  sleep 0.5
}

type_text() {
  xdotool type --delay 60 "$1"
  sleep 0.3
}

# wait_window <title>: until a window with exactly this title shows.
wait_window() { timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" >/dev/null; }

# wait_gone <title>: until no window with exactly this title shows, so that
# the keys sent next reach the window it leaves active, not this one.
wait_gone() {
  for _ in $(seq 200); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null || return 0
    sleep 0.1
  done
  echo "  the window \"$1\" did not go" >&2
  return 1
}

# screen <window x> <window y> <client x> <client y>: a point of a tool
# window's client on the screen, as "X Y".
screen() { echo $((FRAME_X + $1 + CHILD_LEFT + $3)) $((FRAME_Y + MENU_LINE + $2 + CHILD_TOP + $4)); }

# click_field <x> <y>: clicks the middle of the edit field (72 x 19) whose
# top left corner is there, after making sure that a field's white is just
# inside its top edge (else the layout is not the one above).
click_field() {
  local colour
  colour="$(import -window root -crop 1x1+$(($1 + 36))+$(($2 + 3)) txt:- | tail -1 | awk '{print $NF}')"
  if [ "$colour" != white ]; then
    echo "  no edit field at $1,$2 (found $colour): the window layout differs from this script's" >&2
    return 1
  fi
  xdotool mousemove $(($1 + 36)) $(($2 + 9)) click 1
  sleep 0.5
}

# load_program: File > Load Program by its accelerator, the path typed into
# the open dialog, then a system reset onto the program's vectors.
load_program() {
  keys ctrl+p
  wait_window Open || return 1
  type_text "$DIR/prog.h68"
  keys Return
  wait_gone Open || return 1
  keys F3
}

# probe_log: what the program stored, as "offset=value ...".
probe_log() {
  if [ -f "$DIR/probe.txt" ]; then awk '{print $1 "=" $2}' "$DIR/probe.txt" | paste -sd ' '; fi
}

# With the disassembly window active, a click on D3 of the registers window,
# End, eight Backspaces, 77 and Enter set D3; D0 keeps its value.
check_tavrin_click_into_inactive_registers() {
  local ok=0
  start_tavrin $(settings 1 1) || return 1
  load_program || return 1
  click_field $(screen "${REGISTERS_AT[@]}" 336 32) || return 1
  keys End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace 7 7 Return
  shot tavrin-click-registers
  keys F2
  sleep 1
  expect "D0 and D3 as the program stored them" "0=00000000 4=00000077" "$(probe_log | cut -d' ' -f1-2)" || ok=1
  stop
  return "$ok"
}

# With the registers window active, a click into the disassembly window's
# "Disassemble from" field, Ctrl+A, 400 and Enter show the code from 0x400: a
# click in the margin of the first line then sets a breakpoint at 0x400, where
# the run stops before storing D1.
check_tavrin_click_into_inactive_disassembly() {
  local ok=0
  start_tavrin $(settings 0 1) || return 1
  load_program || return 1
  keys ctrl+r
  click_field $(screen "${DISASSEMBLY_AT[@]}" 100 5) || return 1
  keys ctrl+a 4 0 0 Return
  shot tavrin-click-disassembly
  xdotool mousemove $(screen "${DISASSEMBLY_AT[@]}" 6 $((30 + 8))) click 1
  sleep 0.5
  shot tavrin-disassembly-breakpoint
  keys F2
  sleep 1
  expect "what the run stored before it stopped at 0x400" "0=00000000 4=00000000" "$(probe_log)" || ok=1
  stop
  return "$ok"
}

# selected_rows <x> <top> <bottom>: the first and last line between top and
# bottom where the screen shows the selection's dark blue at x (flat, or a
# gradient around it where the list has no focus), once a row of at least
# eight lines shows: a window just opened may not have painted yet.
selected_rows() {
  local rows
  for _ in $(seq 30); do
    rows="$(import -window root -crop "1x$(($3 - $2))+$1+$2" -depth 8 txt:- |
      awk -F'[(),: ]+' -v top="$2" '$3 == 0 && $4 == 0 && $5 >= 100 && $5 <= 160 {
          y = $2 + top; if (first == "") first = y; last = y }
        END {if (last - first >= 7) print first, last}')"
    [ -n "$rows" ] && break
    sleep 0.1
  done
  echo "$rows"
}

# With breakpoints at 0x400, 0x406 and 0x1006, a click on the list's third
# row (00001006) and then on Clear removes that one: the run passes 0x1006,
# storing D3, and stops at 0x400.
check_tavrin_breakpoint_row_clicked_and_cleared() {
  local ok=0 x top bottom first last height address
  start_tavrin $(settings 0 0 1) || return 1
  load_program || return 1
  for address in 400 406 1006; do
    keys ctrl+b
    wait_window 'Set Breakpoint' || return 1
    type_text "$address"
    keys Return
  done
  # The list sits at 5,25 of the window's client, 350 x 100; its first row
  # is the selected one, whose colour, right of the texts, gives the height
  # of a row.
  read -r x top < <(screen "${BREAKPOINTS_AT[@]}" 300 27)
  read -r _ bottom < <(screen "${BREAKPOINTS_AT[@]}" 300 123)
  read -r first last < <(selected_rows "$x" "$top" "$bottom")
  if [ -z "$first" ]; then
    echo "  no selected row in the breakpoint list at $x,$top" >&2
    shot tavrin-breakpoint-list-unseen
    stop
    return 1
  fi
  height=$((last - first + 1))
  xdotool mousemove "$x" $((first + 2 * height + height / 2)) click 1
  sleep 0.5
  shot tavrin-breakpoint-row-clicked
  xdotool mousemove $(screen "${BREAKPOINTS_AT[@]}" 248 141) click 1
  sleep 0.5
  shot tavrin-breakpoint-row-cleared
  keys F2
  sleep 1
  expect "what the run stored before it stopped at 0x400" "0=00000000 4=00000000" "$(probe_log)" || ok=1
  stop
  return "$ok"
}

# clipboard: the text the program put on the clipboard.
clipboard() { xclip -o -selection clipboard 2>/dev/null; }

# In Devices > Show Available Devices a click on the second device shows its
# base address and size: Tab reaches each field with its text selected, and
# Ctrl+C puts it on the clipboard.
check_tavrin_device_clicked() {
  local ok=0 dialog dx dy first last base size
  start_tavrin $(settings 1 0) || return 1
  keys alt+d s
  wait_window Devices || return 1
  dialog="$(xdotool search --onlyvisible --name '^Devices$' | head -1)"
  eval "$(xwininfo -id "$dialog" | awk '/Absolute upper-left X/ {print "dx=" $NF} /Absolute upper-left Y/ {print "dy=" $NF}')"
  # The list's first row is selected as the dialog opens; the next row lies
  # just below it. Its names end before 100 pixels in.
  read -r first last < <(selected_rows $((dx + 100)) "$dy" $((dy + 120)))
  if [ -z "$first" ]; then
    echo "  no selected row in the Devices dialog at $((dx + 100)),$dy" >&2
    shot tavrin-devices-unseen
    stop
    return 1
  fi
  xdotool mousemove $((dx + 100)) $((last + (last - first + 1) / 2)) click 1
  sleep 0.5
  shot tavrin-device-clicked
  keys Tab ctrl+c
  base="$(clipboard)"
  keys Tab ctrl+c
  size="$(clipboard)"
  expect "the base address and size shown" "0x00080100 8" "$base $size" || ok=1
  keys Escape
  stop
  return "$ok"
}

# The listing follows the PC away from an address typed earlier (Step from
# 0x1000 shows 0x1006 on top while the field still says 00000400). Leaving
# the field, by a click on the window's caption or straight into the gutter,
# keeps that listing, and the click in the margin of its second line sets the
# breakpoint on the JMP at 0x100C that is drawn there: the run stores D3 and
# stops before the jump, never reaching the store of D1 at 0x400.
check_tavrin_gutter_after_the_listing_followed_the_pc() {
  local ok=0 leave
  for leave in caption gutter; do
    start_tavrin $(settings 0 1) || return 1
    load_program || return 1
    click_field $(screen "${DISASSEMBLY_AT[@]}" 100 5) || return 1
    keys ctrl+a 4 0 0 Return F1
    if [ "$leave" = caption ]; then
      xdotool mousemove $((FRAME_X + DISASSEMBLY_AT[0] + 200)) $((FRAME_Y + MENU_LINE + DISASSEMBLY_AT[1] + 10)) click 1
      sleep 0.5
    fi
    shot "tavrin-gutter-after-follow-$leave-left"
    xdotool mousemove $(screen "${DISASSEMBLY_AT[@]}" 6 $((30 + 16 + 8))) click 1
    sleep 0.5
    shot "tavrin-gutter-after-follow-$leave"
    keys F2
    sleep 1
    expect "what the run stored before it stopped at 0x100C ($leave)" "0=00000000 4=00000000" "$(probe_log)" || ok=1
    stop
  done
  return "$ok"
}

# Alt and a letter open a menu and a letter chooses in it; Alt or F10 alone
# selects the menu bar, where letters, arrows, Enter and Esc work.
check_tavrin_alt_menus() {
  local ok=0
  start_tavrin $(settings 1 0) || return 1
  keys alt+f
  shot tavrin-alt-f-file-menu
  keys p
  wait_window Open || return 1
  type_text "$DIR/prog.h68"
  keys Return
  keys alt+i r
  keys alt
  shot tavrin-alt-selects-menu-bar
  keys c s
  keys F10 Right Down
  shot tavrin-f10-right-down-cpu-menu
  keys Return
  keys alt Escape
  expect "what Alt, C, S and F10, Right, Down, Enter stepped" "0=00000000 4=00000000" "$(probe_log)" || ok=1
  keys alt+f x
  exits || expect "Alt+F, X" "the program ends" "it runs on" || ok=1
  stop
  return "$ok"
}

# In the assembler dialog Alt+A presses "&Assemble" and Alt+C "&Close".
check_tavrin_dialog_mnemonics() {
  local ok=0 made=no open=no
  start_tavrin $(settings 1 0) || return 1
  printf '\tORG\t$1000\nstart\tNOP\n\tEND\tstart\n' >"$DIR/small.asm"
  keys alt+a Return
  wait_window Assembler || return 1
  type_text "$DIR/small.asm"
  keys alt+a
  shot tavrin-assembler-alt-a
  [ -f "$DIR/small.h68" ] && made=yes
  expect "small.h68 made by Alt+A" yes "$made" || ok=1
  keys alt+c
  xdotool search --onlyvisible --name '^Assembler$' >/dev/null 2>&1 && open=yes
  expect "the dialog still open after Alt+C" no "$open" || ok=1
  stop
  return "$ok"
}

# A dialog's first field and the fields Tab reaches have their text selected,
# so what is typed replaces it: Set Breakpoint opens on its address, and the
# reset parameters are reached by Tab; the settings file keeps the latter.
check_tavrin_selected_fields() {
  local ok=0
  start_tavrin $(settings 1 0) || return 1
  load_program || return 1
  keys ctrl+b
  wait_window 'Set Breakpoint' || return 1
  type_text 406
  shot tavrin-set-breakpoint-typed
  keys Return F2
  sleep 1
  expect "what the run stored before the breakpoint typed at 0x406" "0=00000000 4=00000000 8=00000000" \
    "$(probe_log)" || ok=1
  keys alt+c Up Return
  wait_window 'System Reset Parameters' || return 1
  keys space Tab
  type_text 2000
  keys Tab
  type_text 9000
  shot tavrin-reset-parameters-typed
  keys Return alt+f x
  exits || true
  expect "the initial PC typed after Tab" 2000 "$(read_config "$DIR" 18)" || ok=1
  expect "the initial stack typed after Tab" 9000 "$(read_config "$DIR" 19)" || ok=1
  stop
  return "$ok"
}

# pixel <x> <y>: the colour the screen shows there, as "#RRGGBB".
pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- | tail -1 | awk '{print $3}'; }

# click_in_dialog <title> <width> <height> <x> <y>: a click at a point of
# the dialog given in its template's dialog units (the template's size is
# width x height), scaled to the size the dialog has on the screen.
click_in_dialog() {
  local id w h x y
  id="$(xdotool search --onlyvisible --name "^$1\$" | head -1)"
  # Without a window, xwininfo would wait for one to be picked by a click.
  [ -n "$id" ] || { echo "no window \"$1\" to click in" >&2; return 1; }
  eval "$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print "x=" $NF} /Absolute upper-left Y/ {print "y=" $NF}
    /Width:/ {print "w=" $NF} /Height:/ {print "h=" $NF}')"
  xdotool mousemove $((x + $4 * w / $2)) $((y + $5 * h / $3)) click 1
}

# Set Breakpoint closed by a click on OK, and nothing more sent: the
# breakpoint list shows the breakpoint at once (its one row, selected), and
# the run then stops there, before storing D2.
check_tavrin_set_breakpoint_closed_by_a_click() {
  local ok=0 x top bottom rows
  start_tavrin $(settings 0 0 1) || return 1
  load_program || return 1
  keys ctrl+b
  wait_window 'Set Breakpoint' || return 1
  type_text 406
  # The dialog is 224 x 102 dialog units; OK's middle lies at 137, 89.
  click_in_dialog 'Set Breakpoint' 224 102 137 89
  sleep 1.5
  shot tavrin-set-breakpoint-clicked-ok
  read -r x top < <(screen "${BREAKPOINTS_AT[@]}" 300 27)
  read -r _ bottom < <(screen "${BREAKPOINTS_AT[@]}" 300 123)
  rows="$(selected_rows "$x" "$top" "$bottom")"
  [ -n "$rows" ] || { echo "  the breakpoint list shows no row after the click on OK" >&2; ok=1; }
  keys F2
  sleep 1
  expect "what the run stored before the breakpoint clicked in at 0x406" "0=00000000 4=00000000 8=00000000" \
    "$(probe_log)" || ok=1
  stop
  return "$ok"
}

# window_state <window>: what the window manager made of it, as WM_STATE
# says: Normal, Iconic or Withdrawn.
window_state() { xprop -id "$1" WM_STATE 2>/dev/null | awk '/window state:/ {print $NF}'; }

# Set Breakpoint minimised by the window manager, by its minimise button
# (openbox draws one on every dialog, whatever the dialog asks for, 42
# pixels left of the client's right edge, 11 above its top) or by a request
# such as a key sends: the dialog is shown again at once and active, with
# the frame it stands over, and one click on OK sets the breakpoint.
check_tavrin_minimised_dialog_comes_back() {
  local ok=0 how id frame x y w x0 top bottom
  for how in button request; do
    start_tavrin $(settings 0 0 1) || return 1
    frame="$WIN"
    load_program || return 1
    keys ctrl+b
    wait_window 'Set Breakpoint' || return 1
    type_text 406
    id="$(xdotool search --onlyvisible --name '^Set Breakpoint$' | head -1)"
    if [ "$how" = button ]; then
      eval "$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print "x=" $NF} /Absolute upper-left Y/ {print "y=" $NF}
        /Width:/ {print "w=" $NF}')"
      shot tavrin-set-breakpoint-caption-boxes
      xdotool mousemove $((x + w - 42)) $((y - 11)) click 1
    else
      xdotool windowminimize "$id"
    fi
    sleep 1.5
    shot "tavrin-set-breakpoint-minimised-by-$how"
    expect "the frame after the dialog's minimise ($how)" Normal "$(window_state "$frame")" || ok=1
    expect "the active window after the dialog's minimise ($how)" 'Set Breakpoint' "$(active_title)" || ok=1
    if ! expect "the dialog after its minimise ($how)" Normal "$(window_state "$id")"; then
      ok=1
      stop
      continue
    fi
    click_in_dialog 'Set Breakpoint' 224 102 137 89
    sleep 1.5
    read -r x0 top < <(screen "${BREAKPOINTS_AT[@]}" 300 27)
    read -r _ bottom < <(screen "${BREAKPOINTS_AT[@]}" 300 123)
    [ -n "$(selected_rows "$x0" "$top" "$bottom")" ] ||
      { echo "  no breakpoint after one click on OK in the dialog minimised ($how)" >&2; ok=1; }
    stop
  done
  return "$ok"
}

# Resized by the window manager, the frame shows the MDI client's grey up
# to its right edge and down to the status bar.
check_tavrin_resized_frame_filled() {
  local ok=0 size width height
  start_tavrin $(settings 0 0) || return 1
  for size in "900 700" "700 500" "1000 800"; do
    read -r width height <<<"$size"
    xdotool windowsize "$WIN" "$width" "$height"
    sleep 1
    shot "tavrin-resized-${width}x${height}"
    # Six pixels inside the right edge, and above the 20-pixel status bar.
    expect "colour near the right edge at ${width}x${height}" "#808080" \
      "$(pixel $((FRAME_X + width - 6)) $((FRAME_Y + height / 2)))" || ok=1
    expect "colour above the status bar at ${width}x${height}" "#808080" \
      "$(pixel $((FRAME_X + width / 2)) $((FRAME_Y + height - 20 - 6)))" || ok=1
  done
  stop
  return "$ok"
}

# A source in Prácticas/Diseño opened by its typed name, saved as señal2.asm,
# assembled from its typed full path and loaded by Load Program: the disk
# holds each name in UTF-8, and the run stores what the source says.
check_tavrin_names_beyond_ascii() {
  local ok=0 folder
  start_tavrin $(settings 0 0) || return 1
  # The letters the window system's US map lacks get keys of their own:
  # xdotool would map each to a spare key only for the moment it types it,
  # and a program slow to read the key then finds the map changed back.
  xmodmap -e "keycode 249 = ntilde Ntilde" -e "keycode 250 = aacute Aacute"
  folder="$DIR/Prácticas/Diseño"
  mkdir -p "$folder"
  printf '\tORG\t0\n\tDC.L\t$8000,start\n\tORG\t$1000\nstart\tMOVEQ\t#5,D0\n\tMOVE.L\tD0,$80000\n\tSTOP\t#$2700\n\tEND\tstart\n' \
    >"$folder/señal.asm"
  keys ctrl+o
  wait_window Open || return 1
  type_text "Prácticas/Diseño/señal.asm"
  keys Return
  shot tavrin-names-beyond-ascii-editor
  keys alt+f Up Up Return
  wait_window 'Save As' || return 1
  type_text "señal2.asm"
  keys Return
  keys alt+a Return
  wait_window Assembler || return 1
  type_text "$folder/señal2.asm"
  keys alt+a
  shot tavrin-names-beyond-ascii-assembler
  keys alt+c
  keys ctrl+p
  wait_window Open || return 1
  type_text "señal2.h68"
  keys Return F3 F2
  sleep 1
  expect "the names in the folder" "señal.asm señal2.asm señal2.h68" "$(LC_ALL=C ls "$folder" | paste -sd ' ')" || ok=1
  expect "what the loaded program stored" "0=00000005" "$(probe_log)" || ok=1
  stop
  return "$ok"
}

# caption_then_close_box <left> <width> <click|drag>: the caption of the
# window whose edges are at left and EDGE_TOP in the client, clicked in its
# middle or dragged by it 50 pixels right, then one click on its close box.
# Sets LEFT to where the window's left edge then is.
caption_then_close_box() {
  local y=$((FRAME_Y + MENU_LINE + EDGE_TOP + CAPTION_MIDDLE)) at=$((FRAME_X + $1 + $2 / 2))
  LEFT=$1
  if [ "$3" = drag ]; then
    xdotool mousemove "$at" "$y" mousedown 1 mousemove $((at + 25)) "$y" mousemove $((at + 50)) "$y" mouseup 1
    LEFT=$(($1 + 50))
  else
    xdotool mousemove "$at" "$y" click 1
  fi
  sleep 0.5
  xdotool mousemove $((FRAME_X + LEFT + $2 - CLOSE_BOX_FROM_RIGHT)) "$y" click 1
  sleep 0.5
}

# After a click on the registers window's caption, or a drag of it by 50
# pixels, one click on its close box closes it: the client's grey shows where
# its caption was.
check_tavrin_one_click_on_the_close_box_after_the_caption() {
  local ok=0 how
  for how in click drag; do
    start_tavrin $(settings 1 0) || return 1
    EDGE_TOP=${REGISTERS_AT[1]}
    caption_then_close_box "${REGISTERS_AT[0]}" "$REGISTERS_WIDTH" "$how"
    shot "tavrin-close-box-after-caption-$how"
    expect "where the caption was after one click on the close box ($how)" "#808080" \
      "$(pixel $((FRAME_X + LEFT + 100)) $((FRAME_Y + MENU_LINE + EDGE_TOP + CAPTION_MIDDLE)))" || ok=1
    stop
  done
  return "$ok"
}

# A changed source editor asks at the one click on its close box that
# follows a click on its caption; No closes it.
check_tavrin_changed_editor_asks_at_one_click_after_its_caption() {
  local ok=0
  start_tavrin $(settings 0 0) || return 1
  keys ctrl+n
  type_text x
  EDGE_TOP=0
  caption_then_close_box 0 "$EDITOR_WIDTH" click
  if wait_window TAVRIN; then
    shot tavrin-editor-asks-at-one-click
    keys alt+n
    expect "where the editor's caption was after No" "#808080" \
      "$(pixel $((FRAME_X + 100)) $((FRAME_Y + MENU_LINE + CAPTION_MIDDLE)))" || ok=1
  else
    shot tavrin-editor-did-not-ask
    echo "  no question after one click on the changed editor's close box" >&2
    ok=1
  fi
  stop
  return "$ok"
}

# menu_title <title>: the middle of a title of the frame's menu bar on the
# screen, as "X Y", found in a picture of the bar: the titles are the runs of
# text, black or grayed, between wider gaps, in the order of MENU_TITLES.
MENU_TITLES=(File Edit CPU Memory Interrupts Breakpoints Devices Assembler Window About)
menu_title() {
  local wanted="$1" y=$((FRAME_Y + MENU_LINE / 2)) i
  i="$(printf '%s\n' "${MENU_TITLES[@]}" | grep -nx "$wanted" | cut -d: -f1)"
  import -window root -crop "700x$((MENU_LINE - 6))+$FRAME_X+$((FRAME_Y + 3))" -depth 8 txt:- |
    awk -F'[(),: ]+' '$3 < 150 && $4 < 150 && $5 < 150 {dark[$1] = 1}
      END {
        for (x = 0; x < 700; ++x) {
          if (dark[x]) { if (start == "" || x - last > 8) { if (start != "") print start, last; start = x } last = x }
        }
        if (start != "") print start, last
      }' | sed -n "${i}p" | awk -v fx="$FRAME_X" -v y="$y" '{print fx + int(($1 + $2) / 2), y}'
}

# field_text <x> <y>: the text of the edit field whose top left corner is
# there, as its own right-button menu selects and copies it.
field_text() {
  xdotool mousemove $(($1 + 36)) $(($2 + 9)) click 3
  sleep 0.5
  keys a
  xdotool mousemove $(($1 + 36)) $(($2 + 9)) click 3
  sleep 0.5
  keys c
  clipboard
}

# start_counting <client x> <client y>: TAVRIN with the registers window,
# the counting loop below assembled and loaded, PC set to 400 in its field,
# then a click into the registers window's field at that point. D0 and A1
# count together from 0, so a field that wrote its text from before a run
# into D0 shows as the two apart.
start_counting() {
  local registers=("${REGISTERS_AT[@]}")
  start_tavrin $(settings 1 0) || return 1
  printf '\tORG\t$400\nSTART\tMOVE.L\t#0,D0\nLOOP\tADDQ.L\t#1,D0\n\tADDQ.L\t#1,A1\n\tBRA\tLOOP\n\tEND\tSTART\n' >"$DIR/count.asm"
  keys alt+a Return
  wait_window Assembler || return 1
  type_text "$DIR/count.asm"
  keys alt+a
  keys alt+c
  keys ctrl+p
  wait_window Open || return 1
  type_text "$DIR/count.h68"
  keys Return
  click_field $(screen "${registers[@]}" 45 187) || return 1
  keys ctrl+a 4 0 0 Return
  click_field $(screen "${registers[@]}" "$1" "$2") || return 1
}

# stop_counting <picture>: the CPU menu's Stop by the mouse; D0 and A1 read
# back must have counted together.
stop_counting() {
  local x y d0 a1 registers=("${REGISTERS_AT[@]}")
  read -r x y < <(menu_title CPU)
  xdotool mousemove "$x" "$y" click 1
  sleep 0.7
  shot "tavrin-cpu-menu-$1"
  # Stop is the third item, below Step and Step Over.
  xdotool mousemove "$x" $((y + MENU_LINE / 2 + 3 * 22 - 11)) click 1
  sleep 0.7
  shot "tavrin-stopped-$1"
  d0="$(field_text $(screen "${registers[@]}" 45 32))"
  a1="$(field_text $(screen "${registers[@]}" 142 97))"
  if [ -z "$d0" ] || [ -z "$a1" ] || [ $((16#$d0)) -eq 0 ] || [ $((16#$d0 - 16#$a1)) -lt 0 ] || [ $((16#$d0 - 16#$a1)) -gt 1 ]; then
    echo "  D0 and A1 after the run: wanted them counted together, saw D0 \"$d0\", A1 \"$a1\"" >&2
    return 1
  fi
}

# The counting loop run with the focus in A1; during the run Alt and Esc,
# then F10 and Esc, with the registers window active; then the CPU menu's
# Stop by the mouse.
check_tavrin_menus_during_a_run_write_no_register() {
  local ok=0
  start_counting 142 97 || return 1
  keys F2
  sleep 1
  keys alt
  shot tavrin-alt-during-a-run
  keys Escape
  sleep 0.5
  keys F10 Escape
  sleep 0.5
  stop_counting during-a-run || ok=1
  stop
  return "$ok"
}

# The counting loop run with the focus in A1; during the run another
# program's window takes the activation, and TAVRIN comes back by a click on
# its frame's caption, by one on the registers window's caption, or by
# Alt+Tab; each time Enter, Tab, digits, Backspace and Enter follow. Then the
# CPU menu's Stop by the mouse. No disabled field took those keys.
check_tavrin_keys_after_coming_back_during_a_run_write_no_register() {
  local ok=0 back other
  start_counting 142 97 || return 1
  keys F2
  sleep 1
  for back in frame-caption registers-caption alt-tab; do
    xmessage -geometry +900+900 "another program" &
    other=$!
    PIDS+=("$other")
    for _ in $(seq 50); do [ "$(active_title)" = xmessage ] && break; sleep 0.1; done
    expect "active window after another program opened" xmessage "$(active_title)" || ok=1
    case "$back" in
      # openbox draws the frame's caption just above its client.
      frame-caption) xdotool mousemove $((FRAME_X + 400)) $((FRAME_Y - 10)) click 1 ;;
      registers-caption)
        xdotool mousemove $((FRAME_X + REGISTERS_AT[0] + REGISTERS_WIDTH / 2)) \
          $((FRAME_Y + MENU_LINE + REGISTERS_AT[1] + CAPTION_MIDDLE)) click 1 ;;
      alt-tab) xdotool key alt+Tab ;;
    esac
    sleep 1
    expect "active window back by the $back" "TAVRIN - The Windows MC68000 Simulator" "$(active_title)" || ok=1
    keys Return Tab 1 2 BackSpace Return
    shot "tavrin-keys-back-by-the-$back"
    kill "$other"
    wait "$other" 2>/dev/null || true
  done
  stop_counting after-coming-back || ok=1
  stop
  return "$ok"
}

CHECKS=(
  check_ejemplos_location_form_in_front
  check_ejemplos_aceptar_brings_the_location_form_in_front
  check_tavrin_click_into_inactive_registers
  check_tavrin_click_into_inactive_disassembly
  check_tavrin_gutter_after_the_listing_followed_the_pc
  check_tavrin_alt_menus
  check_tavrin_dialog_mnemonics
  check_tavrin_selected_fields
  check_tavrin_breakpoint_row_clicked_and_cleared
  check_tavrin_device_clicked
  check_tavrin_set_breakpoint_closed_by_a_click
  check_tavrin_minimised_dialog_comes_back
  check_tavrin_resized_frame_filled
  check_tavrin_names_beyond_ascii
  check_tavrin_one_click_on_the_close_box_after_the_caption
  check_tavrin_changed_editor_asks_at_one_click_after_its_caption
  check_tavrin_menus_during_a_run_write_no_register
  check_tavrin_keys_after_coming_back_during_a_run_write_no_register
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
