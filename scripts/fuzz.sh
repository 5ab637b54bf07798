#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each on a scratch
# copy of its seeds for the given number of seconds (default 300). A crash input is
# left in the working folder as crash-*; copy it into fuzz/regressions/<target>/ once
# the fault is fixed, so the normal tests replay it. See fuzz/README.md.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-300}"

missing=()
for package in clang-14 libclang-rt-14-dev; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]} > 0)); then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTENDRA_BUILD_FUZZERS=ON -DTENDRA_BUILD_TESTS=OFF -DTENDRA_BUILD_BENCHMARKS=OFF > /dev/null
ninja -C build-fuzz StateReaderFuzz StateTextFuzz ScanPathTextFuzz HostSequenceFuzz

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

run() { # target, seed folders...
    local target="$1"; shift
    mkdir -p "$scratch/$target"
    for folder in "$@"; do cp "$folder"/* "$scratch/$target/" 2>/dev/null || true; done
    echo "== $target, $seconds s"
    "build-fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=4096 -print_final_stats=1 "$scratch/$target" 2>&1 \
        | grep -E "stat::number_of_executed_units|stat::average_exec_per_sec|ERROR|SUMMARY|broken" || true
}

run StateReaderFuzz fuzz/corpus/state fuzz/regressions/state
run StateTextFuzz fuzz/corpus/state fuzz/regressions/state
run ScanPathTextFuzz fuzz/corpus/scanpath fuzz/regressions/scanpath
run HostSequenceFuzz fuzz/corpus/host fuzz/regressions/host
