#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer (in build-fuzz/) and runs each one for SECONDS (default 60).
# Seeds: the project's own SQL texts and scripts, plus the hand-written ones in fuzz/seeds.
# What a target finds is kept in build-fuzz/fuzz-run/findings/<target>/; the script then
# exits non-zero. The corpus grown by a run is kept for the next one.
#   bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
SECS=${1:-60}
BUILD=${VELTO_FUZZ_BUILD:-build-fuzz}
bash scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTO_FUZZ=ON >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target velto_fuzzers

RUN="$BUILD/fuzz-run"
SEEDS="$RUN/seeds"
rm -rf "$SEEDS"
mkdir -p "$SEEDS"
TARGETS=(fuzz_oracle_dialect fuzz_param_scanner fuzz_sql_sections fuzz_lookup_search
         fuzz_numedit fuzz_velto_db_args)
for t in "${TARGETS[@]}"; do
  mkdir -p "$SEEDS/$t" "$RUN/corpus/$t" "$RUN/findings/$t"
  if [ -d "fuzz/seeds/$t" ]; then cp fuzz/seeds/$t/* "$SEEDS/$t/"; fi
done

# SQL texts: every file whole, and each statement of the dialect's test files on its own
# (they are separated by lines that end in ';' or hold only '/').
SQL_FILES=(reports/receivables/sql/*.sql platform/db/tests/sql/*.sql database/tests/scripts/*.sql
           database/schema/velto_schema.sql)
n=0
for f in "${SQL_FILES[@]}"; do
  [ -f "$f" ] || continue
  n=$((n + 1))
  for t in fuzz_oracle_dialect fuzz_param_scanner fuzz_velto_db_args; do
    head -c 65536 "$f" > "$SEEDS/$t/file$n"
  done
  awk -v out="$SEEDS/fuzz_oracle_dialect/stmt${n}_" '
    { buf = buf $0 "\n" }
    /;[[:space:]]*$/ || /^[[:space:]]*\/[[:space:]]*$/ { k++; printf "%s", buf > (out k); close(out k); buf = "" }
  ' "$f"
  # The section switches: a flags byte, the file's section names, a separator, the text.
  names=$(grep -o '/\*[A-Z_]*(I)\*/' "$f" | sed 's|/\*\(.*\)(I)\*/|\1|' | sort -u | tr '\n' ',' || true)
  if [ -n "$names" ]; then
    for flag in 0 1 2 3; do
      { printf "\\x0$flag%s\\x1f" "$names"; cat "$f"; } > "$SEEDS/fuzz_sql_sections/file${n}_$flag"
    done
  fi
done
cp "$SEEDS"/fuzz_oracle_dialect/stmt* "$SEEDS/fuzz_param_scanner/" 2>/dev/null || true

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp}
export QT_QPA_PLATFORM=offscreen
failed=()
for t in "${TARGETS[@]}"; do
  log="$RUN/$t.log"
  start=$(date +%s)
  if "$BUILD/bin/$t" -max_total_time="$SECS" -timeout=20 -rss_limit_mb=2560 -max_len=8192 \
       -print_final_stats=1 -artifact_prefix="$RUN/findings/$t/" \
       "$RUN/corpus/$t" "$SEEDS/$t" >"$log" 2>&1; then
    execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo ?)
    echo "$t: clean, $execs runs in $(( $(date +%s) - start )) s"
  else
    echo "$t: FAILED after $(( $(date +%s) - start )) s; see $log and $RUN/findings/$t/"
    grep -m5 -E 'ERROR|runtime error|SUMMARY|abort' "$log" || tail -n 20 "$log"
    failed+=("$t")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found problems in: ${failed[*]}"
  exit 1
fi
