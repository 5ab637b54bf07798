#!/usr/bin/env bash
# Runs the LV2 in jalv against a dummy JACK server of its own for a few seconds: a
# metronome plays into Tendra, jack_rec records what comes out. Passes when jalv loads
# the plug-in, audio comes out, and jalv exits cleanly. Whatever happens, the server
# and every client started here are stopped.
# Usage: jalv-run.sh LV2_DIR (the folder holding Tendra.lv2)
set -uo pipefail

# JACK keeps its registry and sockets in /dev/shm, and a server killed before it could
# leave keeps one of the registry's eight places for good: given the right, the test
# runs with a /dev/shm of its own, which vanishes with it.
if [ -z "${TENDRA_PRIVATE_SHM:-}" ] && unshare --mount true 2> /dev/null; then
    exec unshare --mount bash -c 'mount -t tmpfs tmpfs /dev/shm && TENDRA_PRIVATE_SHM=1 exec bash "$0" "$@"' "$0" "$@"
fi

lv2_dir="$1"
uri="https://tendra.dev/plugins/tendra"
work=$(mktemp -d)

# Without a /dev/shm of its own, one fixed name taken in turn: a stale entry is taken
# back when a server of the same name starts, and a server left behind by an earlier
# run that was killed is stopped first.
export JACK_DEFAULT_SERVER="tendra-jalv-test"
exec 9> "${TMPDIR:-/tmp}/$JACK_DEFAULT_SERVER.lock"
flock -w 120 9 || { echo "FAILED: another jalv test held the JACK server for two minutes"; exit 1; }
pkill -f -- "jackd --no-realtime -n $JACK_DEFAULT_SERVER " 2>/dev/null && sleep 0.5
export JACK_NO_START_SERVER=1        # clients never start a server of their own
export JACK_NO_AUDIO_RESERVATION=1   # no D-Bus device reservation on a headless machine
export LV2_PATH="$lv2_dir"

pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAILED: $*"
    for log in "$work"/*.log; do echo "--- $(basename "$log")"; cat "$log"; done
    exit 1
}

# Not realtime: the test runs as an ordinary user without realtime limits.
jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 > "$work/jackd.log" 2>&1 &
pids+=($!)
timeout 15 jack_wait -w -t 10 > /dev/null 2>&1 || fail "the dummy JACK server did not start"

# jalv's console reads commands from standard input and quits at its end: the sleep
# keeps it running for six seconds.
( sleep 6 | timeout 30 jalv -n tendra -x "$uri" > "$work/jalv.log" 2>&1; echo "${PIPESTATUS[1]}" > "$work/jalv.status" ) &
pids+=($!)

jack_metro -b 240 -f 880 -n metro > "$work/metro.log" 2>&1 &
pids+=($!)

for _ in $(seq 50); do
    jack_lsp 2> /dev/null | grep -q '^tendra:audio_in_1$' && jack_lsp 2> /dev/null | grep -q '^metro:' && break
    sleep 0.1
done

jack_connect metro:240_bpm tendra:audio_in_1 && jack_connect metro:240_bpm tendra:audio_in_2 ||
    fail "jalv did not offer Tendra's ports"

timeout 15 jack_rec -f "$work/out.wav" -d 3 -b 16 tendra:audio_out_1 tendra:audio_out_2 > "$work/jack_rec.log" 2>&1 ||
    fail "recording Tendra's output failed"

# 16-bit samples after the 44-byte header: the loudest must be clearly above silence.
peak=$(od -An -t d2 -v -j 44 "$work/out.wav" | awk '{ for (i = 1; i <= NF; i++) { v = $i < 0 ? -$i : $i; if (v > m) m = v } } END { print m + 0 }')
((peak > 300)) || fail "Tendra's output stayed silent (peak $peak of 32767)"

for _ in $(seq 100); do [ -f "$work/jalv.status" ] && break; sleep 0.1; done
status=$(cat "$work/jalv.status" 2> /dev/null || echo "none")
[ "$status" = "0" ] || fail "jalv exited with status $status"
grep -q "^Plugin: *$uri" "$work/jalv.log" || fail "jalv did not load $uri"

echo "jalv ran Tendra for 6 s on a dummy JACK server; output peak $peak of 32767"
