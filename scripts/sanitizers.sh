#!/usr/bin/env bash
# Builds the tests with AddressSanitizer + UndefinedBehaviorSanitizer and with
# ThreadSanitizer, each in its own build folder, and runs them: the whole suite under
# ASan/UBSan (the soak shortened to five minutes of audio), the tests that run threads
# against each other under TSan.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh # packages, and the normal build (already there in CI)

configure() {
    cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTENDRA_BUILD_BENCHMARKS=OFF "${@:2}" > /dev/null
    cmake --build "$1" --target TendraTests
}

configure build-asan -DTENDRA_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    TENDRA_SOAK_SECONDS=300 build-asan/TendraTests --gtest_brief=1

configure build-tsan -DTENDRA_TSAN=ON
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    build-tsan/TendraTests --gtest_brief=1 --gtest_filter='*Concurrency*:Stress.*:EditorLifetime.*:SnapshotExchange.*:RealtimeMatrix.ABlockNeverWaitsForALock:ScanPathCrossing.*'
