#!/usr/bin/env bash
# Builds in Release and runs every benchmark.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
ensure_packages
BUILD="$ROOT/build/release"
build_tree "$BUILD" -DCMAKE_BUILD_TYPE=Release -DBUILD_BENCHMARKS=ON
status=0
for b in "$BUILD"/bin/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  QT_QPA_PLATFORM=offscreen "$b" "$@" || status=1
done
exit $status
