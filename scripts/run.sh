#!/usr/bin/env bash
# Builds the project and starts the main job.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
if [ -x build/bin/velto-host ]; then
  exec build/bin/velto-host "$@"
fi
exec build/bin/velto-db version
