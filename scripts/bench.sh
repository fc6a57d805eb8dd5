#!/usr/bin/env bash
# Builds the benchmarks (optimised) and runs each; every program prints its measurements
# and the target it checks, and exits non-zero when a target is missed.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVELTO_BENCH=ON >/dev/null
cmake --build build-bench -j"$(nproc)" || exit 1
status=0
for b in build-bench/bin/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" || status=1
done
exit $status
