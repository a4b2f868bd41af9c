#!/usr/bin/env bash
# Installs what is missing (Debian 12), builds the programs and starts the desktop program.
# Its first start asks for the database settings: SQLite, DADOS.db in the home folder, is
# the default. Arguments go to the program (for example --dir PATH).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target ZORV
exec build/out/ZORV "$@"
