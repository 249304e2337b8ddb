#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang and runs each for a bounded time
# (default 60 s each). A crash leaves its input in build-fuzz/fuzz/; keep it
# under tests/fuzz/cases/<target>/ once fixed, so it runs with every build.
# Usage: tests/fuzz/run.sh [seconds-per-target]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
scripts/setup clang libclang-rt-14-dev
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DREELWISE_FUZZ=ON >/dev/null
cmake --build build-fuzz --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
for target in translate progress naming storedoptions adapterargs streamreport forkrequest verdict; do
  corpus=build-fuzz/fuzz/corpus-$target
  mkdir -p "$corpus"
  echo "== fuzz_$target for ${seconds}s"
  (cd build-fuzz/fuzz && ./fuzz_$target -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
      "../../$corpus" "../../tests/fuzz/cases/$target" 2>&1 | grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|==.*ERROR|SUMMARY)' || true)
done
ctest --test-dir build-fuzz --output-on-failure
