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
# A plug-in's windows get no X error handler from the framework (that is the host's), and
# with no window manager the atoms of its window-state hints do not exist yet: the
# framework then asks for property 0 and Xlib's default handler ends the process. The
# root window names them once, which makes them exist, as a window manager would (and
# -noreset keeps them when that client leaves).
# shellcheck disable=SC2016 # expanded by the inner shell
xvfb-run -a -s "-noreset -screen 0 2048x1536x24" sh -c '
    for atom in WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW _NET_WM_PING WM_CHANGE_STATE WM_STATE \
                _NET_WM_WINDOW_TYPE _NET_WM_STATE _NET_WM_STATE_HIDDEN; do
        xprop -root -f "$atom" 8s -set "$atom" "$atom" && xprop -root -remove "$atom"
    done
    build/TendraBenchmarks --benchmark_filter="ThirtyTwoInstances|MessageThreadWithWindowsOpen" --benchmark_counters_tabular=true' 
