#!/usr/bin/env bash
# Builds everything and runs every test (the shared database tests on a throw-away
# PostgreSQL server too); then rebuilds the whole tree under
# AddressSanitizer + UndefinedBehaviorSanitizer and runs every test again, the widget tests
# included (offscreen). Each configuration has its own build folder, built once; the
# compiler cache keeps rebuilds cheap.
#   VELTO_BUILD_DIR / VELTO_ASAN_BUILD_DIR choose other build folders.
#   VELTO_CMAKE_ARGS adds options to both configurations (e.g. -DVELTO_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
JOBS=$(nproc)
BUILD=${VELTO_BUILD_DIR:-build}
ASAN_BUILD=${VELTO_ASAN_BUILD_DIR:-build-asan}
read -r -a EXTRA <<< "${VELTO_CMAKE_ARGS:-}"
export QT_QPA_PLATFORM=offscreen
# On CI the normal build fails on any compiler warning.
WERROR=()
if [ "${CI:-}" = "true" ]; then WERROR=(-DVELTO_WERROR=ON); fi
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${WERROR[@]}" "${EXTRA[@]}" >/dev/null
cmake --build "$BUILD" -j"$JOBS"
ctest --test-dir "$BUILD" --output-on-failure -j"$JOBS"
# The database's script tests and the receivables query tests again on a PostgreSQL server:
# a throw-away cluster in a temporary folder, removed at the end.
if bash scripts/pg-cluster.sh available; then
  PG_ENV=$(bash scripts/pg-cluster.sh start)
  eval "$PG_ENV"
  trap 'bash scripts/pg-cluster.sh stop "$VELTO_PG_DIR"' EXIT
  VELTO_TEST_SERVER=1 "$BUILD/bin/velto_database_server_tests"
  VELTO_TEST_SERVER=1 "$BUILD/bin/velto_receivables_queries_tests"
  bash scripts/pg-cluster.sh stop "$VELTO_PG_DIR"
  trap - EXIT
  unset PGHOST PGPORT PGUSER PGDATABASE VELTO_PG_DIR
else
  echo "== PostgreSQL server programs are not installed: the server tests are skipped"
fi
# -O1 keeps the sanitized run quick while keeping stack traces readable.
cmake -S . -B "$ASAN_BUILD" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DVELTO_SANITIZE=ON -DVELTO_ENGINE_ONLY=OFF "${EXTRA[@]}" >/dev/null
cmake --build "$ASAN_BUILD" -j"$JOBS"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp" \
  ctest --test-dir "$ASAN_BUILD" --output-on-failure -j"$JOBS" --timeout 600
