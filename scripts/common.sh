# Shared by test.sh, run.sh, bench.sh and .ci/run: install what a fresh Debian
# machine lacks, then configure and build one out-of-tree build directory;
# the scripts that drive the programs on a desktop start one here.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="$(nproc 2>/dev/null || echo 2)"

REQUIRED_PACKAGES=(
  cmake g++ make ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n
  fonts-dejavu-core fonts-liberation2
  desktop-file-utils libglib2.0-bin
)

ensure_packages() {
  local missing=()
  for p in "${REQUIRED_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The tests check that each program speaks its own language whatever the
# locale, so they need a locale whose system texts are Spanish.
ensure_spanish_locale() {
  locale -a 2>/dev/null | grep -qix 'es_ES.utf-\?8' && return 0
  REQUIRED_PACKAGES+=(locales libc-l10n)
  ensure_packages
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo sed -i 's/^# *\(es_ES.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^es_ES.UTF-8 UTF-8' /etc/locale.gen || echo 'es_ES.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
}

# build_tree <dir> [cmake options...]
build_tree() {
  local dir="$1"; shift
  cmake -S "$ROOT" -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

# build_target <dir> <target> [cmake options...]: only what one program needs.
build_target() {
  local dir="$1" target="$2"; shift 2
  cmake -S "$ROOT" -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS" --target "$target"
}

# open_desktop <programs...>: builds the programs into $BUILD, makes a scratch
# folder (SCRATCH) that goes when the script ends, with every process in PIDS,
# and starts an X server (Xvfb) on a display it picks itself, so that runs side
# by side never share one, with openbox managing its windows.
open_desktop() {
  REQUIRED_PACKAGES+=(xvfb openbox x11-utils x11-xserver-utils xdotool imagemagick)
  ensure_packages
  local p
  for p in "$@"; do
    build_target "$BUILD" "$p" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  done
  SCRATCH="$(mktemp -d)"
  PIDS=()
  trap close_desktop EXIT
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$SCRATCH/display" >"$SCRATCH/xvfb.log" 2>&1 &
  PIDS+=($!)
  for _ in $(seq 50); do [ -s "$SCRATCH/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$SCRATCH/display")"
  xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start; its output:" >&2; cat "$SCRATCH/xvfb.log" >&2; return 1; }
  openbox >"$SCRATCH/openbox.log" 2>&1 &
  PIDS+=($!)
  export QT_QPA_PLATFORM=xcb
  # Until a manager runs, xprop answers that the property is on no window.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -F 'window id #' >/dev/null && return 0
    sleep 0.1
  done
  echo "openbox did not start on $DISPLAY; its output:" >&2
  cat "$SCRATCH/openbox.log" >&2
  return 1
}

# launch <folder> <log> <program> [arguments...]: the program, started from
# that folder, in the background; sets PID and WIN (its first visible window).
launch() {
  local folder="$1" log="$2" program="$3"
  shift 3
  (cd "$folder" && exec "$BUILD/bin/$program" "$@") >"$log" 2>&1 &
  PID=$!
  PIDS+=("$PID")
  WIN="$(timeout 20 xdotool search --sync --onlyvisible --pid "$PID" | head -1)" || {
    echo "$program showed no window; its output:" >&2
    cat "$log" >&2
    return 1
  }
}

close_desktop() {
  local pid
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$SCRATCH"
}
