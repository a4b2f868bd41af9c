#!/usr/bin/env bash
# Installs what is missing (Debian 12), builds everything and runs every test, the
# PostgreSQL ones and a bounded run of each fuzzer included.
set -euo pipefail
cd "$(dirname "$0")/.."
# The compiler cache serves any clone of the tree on this machine.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
bash scripts/deps.sh
. scripts/configura.sh

jobs=$(nproc)
configura build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"

# Fuzzers: clang, AddressSanitizer and UBSan, a bounded number of inputs each.
configura build-fuzz -DZORV_FUZZ=ON -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build build-fuzz -j"$jobs"
for f in build-fuzz/fuzzers/fuzz_*; do
    [ -x "$f" ] || continue
    name=$(basename "$f")
    corpus=$(mktemp -d)
    seeds=fuzz/corpus/$name
    [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
    echo "fuzzing $name"
    log=$(mktemp)
    if ! "$f" -runs="${ZORV_FUZZ_RUNS:-20000}" -max_len=4096 -timeout=10 "$corpus" >"$log" 2>&1; then
        cat "$log"
        exit 1
    fi
    tail -n 1 "$log"
    rm -rf "$corpus" "$log"
done

# The unit, window and database tests last, so their summary closes the run.
(cd build && ctest --output-on-failure -j"$jobs")
