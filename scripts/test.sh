#!/usr/bin/env bash
# Installs what is missing (Debian 12), builds everything and runs every test, the
# PostgreSQL ones and a bounded run of each fuzzer included.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

# Fuzzers: clang, AddressSanitizer and UBSan, a bounded number of inputs each.
cmake -S . -B build-fuzz -DZORV_FUZZ=ON -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j"$jobs"
for f in build-fuzz/fuzzers/fuzz_*; do
    [ -x "$f" ] || continue
    name=$(basename "$f")
    corpus=$(mktemp -d)
    seeds=fuzz/corpus/$name
    [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
    echo "fuzzing $name"
    "$f" -runs="${ZORV_FUZZ_RUNS:-20000}" -max_len=4096 -timeout=10 "$corpus" 2>&1 | tail -n 3
    rm -rf "$corpus"
done
echo "all tests and fuzzers passed"
