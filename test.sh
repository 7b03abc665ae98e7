#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
ensure_packages
ensure_spanish_locale
BUILD="${BUILD_DIR:-$ROOT/build/default}"
build_tree "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cd "$BUILD"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$JOBS"
