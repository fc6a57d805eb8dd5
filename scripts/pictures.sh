#!/usr/bin/env bash
# Regenerates the README's pictures from the demo database: the report window with its
# panel filled as a user would, and the first page of the report it prints.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target velto-host velto-db titulos_receber
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
build/bin/velto-db demo "$tmp/demo.db" >/dev/null
export XDG_RUNTIME_DIR="$tmp"
build/bin/velto-host batch --db "$tmp/demo.db" \
  --set AdrockDateTimeEdit1=01/01/2024 --set AdrockDateTimeEdit2=31/12/2024 \
  --set AdrockDateTimeEdit3=15/12/2024 --set MemoEmpresa=1,2 --set rgSituacao=Todos \
  --window-png docs/janela.png --pdf "$tmp/relatorio.pdf"
pdftoppm -r 80 -f 1 -l 1 -png -singlefile "$tmp/relatorio.pdf" docs/relatorio
echo "docs/janela.png and docs/relatorio.png written"
