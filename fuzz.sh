#!/usr/bin/env bash
# Builds every libFuzzer target with clang and runs each for the given number
# of seconds (60 unless named). Findings land in build/fuzz/findings.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
REQUIRED_PACKAGES+=(clang libclang-rt-14-dev)
ensure_packages
seconds="${1:-60}"
BUILD="$ROOT/build/fuzz"
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -DFUZZ=ON -DBUILD_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" --target fuzzers -j "$JOBS"
rm -rf "$BUILD/findings" && mkdir -p "$BUILD/findings"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1
status=0
while read -r name seeds; do
  [ -n "$name" ] || continue
  corpus="$(mktemp -d)"
  # The target's own temporary files go in a folder of this run, removed
  # with the corpus even when the target dies before cleaning up.
  scratch="$(mktemp -d)"
  if [ -d "$seeds" ]; then cp "$seeds"/* "$corpus"/; fi
  log="$corpus.log"
  echo "== fuzz_$name for ${seconds}s"
  set +e
  (cd "$corpus" && TMPDIR="$scratch" "$BUILD/bin/fuzz_$name" "$corpus" -max_total_time="$seconds" -timeout=10 \
     -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 -artifact_prefix="$BUILD/findings/$name-" >"$log" 2>&1)
  rc=$?
  set -e
  grep -E "^stat::(number_of_executed_units|average_exec_per_sec)" "$log" || true
  if [ $rc -ne 0 ]; then
    tail -n 40 "$log"
    echo "fuzz_$name found a fault (exit $rc): input saved in $BUILD/findings" >&2
    status=1
  fi
  rm -rf "$corpus" "$log" "$scratch"
done < "$BUILD/fuzzers.txt"
exit $status
