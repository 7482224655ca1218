#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through ctest (among
# them each benchmark once at its small size, bench_outcome_*, for its outcome
# comparison only: a plain side a change left behind fails here; no timing goal); then
# builds the tests once more with the address and undefined-behaviour sanitizers
# (build-sanitize, no benchmarks) and runs them again, so that memory faults and
# undefined behaviour fail the run even where the optimised build happens to pass.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/install-deps.sh"

cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDRA_TESTS=ON
cmake --build "$here/build"
(cd "$here/build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)")

# Light optimisation and line tables only: enough for the checks and their stack traces.
flags="-O1 -g1 -DNDEBUG"
cmake -S "$here" -B "$here/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" \
  -DQUENDRA_TESTS=ON -DQUENDRA_BENCH=OFF -DQUENDRA_SANITIZE=ON
cmake --build "$here/build-sanitize"
cd "$here/build-sanitize"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
