#!/usr/bin/env bash
# Thirty-two instances in one process (bench/InstancesBench.cpp): the share of one core
# they take at 48 kHz with blocks of 256 and the resident memory each adds; then, on a
# virtual display (Xvfb), the same session in real time with no window and with four
# windows open, and the message thread's busy time per second. Builds what it needs.
#
#     scripts/instances.sh
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build --target TendraBenchmarks > /dev/null
xvfb-run -a -s "-screen 0 2048x1536x24" \
    build/TendraBenchmarks --benchmark_filter='ThirtyTwoInstances|MessageThreadWithWindowsOpen' --benchmark_counters_tabular=true
