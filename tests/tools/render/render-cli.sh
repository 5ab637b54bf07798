#!/usr/bin/env bash
# tendra-render as a user meets it: real exit statuses, one error line on stderr, no
# progress bar when stderr is a file, a progress bar on a terminal (script(1) gives one).
# Usage: render-cli.sh PATH_TO_TENDRA_RENDER
set -uo pipefail
render="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
# The user's own settings and presets stay out of the test.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
bad=0
fail() { echo "FAIL: $*"; bad=1; }

# Half a second of 16-bit mono noise at 8 kHz, header written by hand.
le() { local v=$1 n=$2 i; for ((i = 0; i < n; i++)); do printf "\\x$(printf %02x $(((v >> (8 * i)) & 255)))"; done; }
{
    printf 'RIFF'; le $((36 + 8000)) 4; printf 'WAVEfmt '; le 16 4; le 1 2; le 1 2; le 8000 4; le 16000 4; le 2 2; le 16 2
    printf 'data'; le 8000 4; head -c 8000 /dev/urandom
} > in.wav

"$render" --list-presets > presets.txt; status=$?
[ $status -eq 0 ] || fail "--list-presets exited with $status"
[ "$(wc -l < presets.txt)" -eq 8 ] || fail "--list-presets printed $(wc -l < presets.txt) lines, not 8"

"$render" --bogus in.wav out.wav > out.txt 2> err.txt; status=$?
[ $status -eq 2 ] || fail "a wrong option exited with $status, not 2"
[ "$(wc -l < err.txt)" -eq 1 ] && grep -q '^tendra-render: unknown option --bogus' err.txt || fail "a wrong option said: $(cat err.txt)"
[ ! -e out.wav ] || fail "a wrong option left out.wav"

"$render" missing.wav out.wav 2> err.txt; status=$?
[ $status -eq 1 ] || fail "a missing INPUT exited with $status, not 1"
grep -q '^tendra-render: INPUT not found: ' err.txt || fail "a missing INPUT said: $(cat err.txt)"
[ -z "$(ls | grep -v -e '^in.wav$' -e '\.txt$')" ] || fail "failed runs left files: $(ls)"

"$render" --tail 0.25 in.wav out.wav > out.txt 2> err.txt; status=$?
[ $status -eq 0 ] || fail "a render exited with $status: $(cat err.txt)"
[ ! -s err.txt ] || fail "stderr is a file, yet the render wrote to it: $(cat err.txt)"
grep -q '^peak ' out.txt || fail "no peak and RMS printed: $(cat out.txt)"
data_at=$(grep -boa data out.wav | head -n 1 | cut -d: -f1)
data_bytes=$(od -An -t u4 -j $((data_at + 4)) -N 4 out.wav | tr -d ' ')
[ "$data_bytes" = $((3 * 6000)) ] || fail "out.wav holds $data_bytes bytes of samples, expected 18000 (0.75 s of 24-bit mono)"

script -qec "'$render' --tail 0.25 in.wav terminal.wav" /dev/null > terminal.txt 2>&1; status=$?
[ $status -eq 0 ] || fail "a render on a terminal exited with $status"
grep -q '100%' terminal.txt || fail "no progress bar on a terminal: $(cat terminal.txt)"

[ $bad -eq 0 ] && echo "tendra-render behaves on the command line"
exit $bad
