#!/usr/bin/env bash
# Installs what is missing, builds, and starts one program (TAVRIN unless named).
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
PROGRAMS=(TAVRIN Tolbane Kadi1 Kadi2 Kadi3 Kadi4 Kadi5 Kadi6 Kadi7 Kadi8 Ejemplos)
program="${1:-TAVRIN}"
[ $# -gt 0 ] && shift
if [[ ! " ${PROGRAMS[*]} " == *" $program "* ]]; then
  echo "Unknown program '$program'. Choose one of: ${PROGRAMS[*]}" >&2
  exit 2
fi
ensure_packages
BUILD="$ROOT/build/default"
build_target "$BUILD" "$program" -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec "$BUILD/bin/$program" "$@"
