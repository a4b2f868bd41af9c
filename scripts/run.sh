#!/usr/bin/env bash
# Installs what is missing (Debian 12), builds the three programs and starts the desktop program.
# Its first start asks for the database settings: SQLite, DADOS.db in the home folder, is
# the default. Arguments go to the program (for example --dir PATH).
set -euo pipefail
cd "$(dirname "$0")/.."
# The compiler cache serves any clone of the tree on this machine.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
bash scripts/deps.sh
. scripts/configura.sh
configura build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target ZORV quorvel adapta
exec build/out/ZORV "$@"
