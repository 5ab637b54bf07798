#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each target listed in
# fuzz/targets.txt, one after the other on one core, for the given number of seconds
# (default 300) on a scratch copy of its corpus and regressions. Prints how many inputs
# each ran and how fast, and the total. With --keep, the inputs of 32 KB or less that
# reached code the corpus did not are merged into fuzz/corpus/<folder> (libFuzzer
# -merge=1), so that the normal tests replay them.
#
# A crash input is left in build-fuzz/crashes/; copy it into fuzz/regressions/<folder>/
# once the fault is fixed. See fuzz/README.md.
#
#     scripts/fuzz.sh [seconds] [--keep] [target ...]      (default: every target)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=300
keep=0
only=()
for arg in "$@"; do
    case "$arg" in
        --keep) keep=1 ;;
        *[!0-9]*) only+=("$arg") ;;
        *) seconds="$arg" ;;
    esac
done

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
ninja -C build-fuzz TendraFuzzers

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p build-fuzz/crashes
total=0
failed=0

while read -r target folder options; do
    [[ -z "$target" || "$target" == \#* ]] && continue
    if ((${#only[@]} > 0)) && [[ " ${only[*]} " != *" $target "* ]]; then continue; fi
    work="$scratch/$target"
    mkdir -p "$work"
    for from in "fuzz/corpus/$folder" "fuzz/regressions/$folder"; do
        [ -d "$from" ] && find "$from" -maxdepth 1 -type f -exec cp {} "$work/" \;
    done

    log="$scratch/$target.log"
    echo "== $target, $seconds s"
    # shellcheck disable=SC2086 # the options are words
    if ! "build-fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=4096 -print_final_stats=1 \
            -artifact_prefix=build-fuzz/crashes/ $options "$work" > "$log" 2>&1; then
        failed=1
        grep -E "ERROR|broken|SUMMARY|Test unit written" "$log" || tail -20 "$log"
    fi

    executed="$(awk '/stat::number_of_executed_units/ { print $2 }' "$log")"
    rate="$(awk '/stat::average_exec_per_sec/ { print $2 }' "$log")"
    coverage="$(grep -E "^#[0-9]+ +DONE" "$log" | grep -o "cov: [0-9]* ft: [0-9]*" || true)"
    echo "$target: ${executed:-0} inputs, ${rate:-0} a second; $coverage"
    total=$((total + ${executed:-0}))

    if ((keep)); then
        # Only inputs that reach code the corpus does not (edges, not how often they
        # run), and none over 32 KB, so that the folder stays small enough to keep.
        before="$(find "fuzz/corpus/$folder" -type f | wc -l)"
        mkdir -p "$work.small"
        find "$work" -maxdepth 1 -type f -size -32k -exec cp {} "$work.small/" \;
        # shellcheck disable=SC2086
        "build-fuzz/$target" -merge=1 -use_counters=0 $options "fuzz/corpus/$folder" "$work.small" > "$log.merge" 2>&1 ||
            { echo "merging $target's inputs failed:"; tail -5 "$log.merge"; failed=1; }
        echo "$target: corpus $before -> $(find "fuzz/corpus/$folder" -type f | wc -l) files, $(du -sh "fuzz/corpus/$folder" | cut -f1)"
    fi
done < fuzz/targets.txt

echo "== all targets: $total inputs"
exit "$failed"
