#!/usr/bin/env bash
# Writes the sound fingerprint of every saved state in tests/state/saved-states again,
# after a change that moves Tendra's sound on purpose (SavedStates.* then pass again).
# Name the change that moved the sound in the commit that carries the new fingerprints.
# A state that no longer loads loses its fingerprint: the test then expects it to change
# nothing.
#
#     scripts/fingerprints.sh [build folder]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"

[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build" --target write-fingerprints > /dev/null
"$build/write-fingerprints" tests/state/saved-states

changed="$(git status --porcelain -- tests/state/saved-states | grep -c 'fingerprint$' || true)"
echo "$changed fingerprint files differ from the last commit; say in the commit what changed the sound."
