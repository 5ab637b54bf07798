#!/usr/bin/env bash
# A long run in real time: Tendra with its window open on a virtual display (Xvfb),
# playing on a JACK server with the dummy backend (48 kHz, blocks of 256), a metronome
# on its input, while the script works the window every few seconds (RANDOM, presets,
# pages, the morph switch, a knob, a probe dragged, a scan path drawn, undo). Every ten
# seconds it notes the process's resident memory and processor time and JACK's xruns;
# at the end it prints xruns, memory growth and processor load, and closes the window.
#
# The host is the standalone application, or the LV2 in jalv (--host jalv). Notes: the
# standalone takes MIDI only from ALSA's sequencer, which a machine without sound
# devices lacks; jalv takes it from JACK, where a sequencer plays notes all along.
#
#     scripts/soak.sh [seconds] [--host standalone|jalv] [--out folder]
#
# Defaults: an hour, the standalone, build/soak/ (samples.csv, the logs, the summary).
# Installs and builds what it needs through scripts/setup.sh (SOAK_NO_SETUP=1 skips it).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=3600
host=standalone
out=build/soak
while (($#)); do
    case "$1" in
        --host) host="$2"; shift 2 ;;
        --out) out="$2"; shift 2 ;;
        *) seconds="$1"; shift ;;
    esac
done
[[ "$host" == standalone || "$host" == jalv ]] || { echo "soak: --host standalone or jalv" >&2; exit 2; }

app="build/TendraCore_artefacts/Release/Standalone/Tendra"
lv2_dir="build/TendraCore_artefacts/Release/LV2"
uri="https://tendra.dev/plugins/tendra"
editor_width=920

# Places on the editor's 920 x 600 canvas (scripts/screenshots.sh has their sources).
readonly random_x=631 random_y=28 preset_x=749 preset_y=28 undo_x=556 undo_y=28
readonly tab_x=(644 701 758 815 874) tab_y=80
readonly morph_switch_x=629 morph_switch_y=410
readonly cutoff_x=43 cutoff_y=531
readonly field_x=16 field_y=68 field_w=584 field_h=396
readonly draw_scan1_x=852 draw_scan1_y=115

pids=()
scratch=""
log() { echo "soak: $*" >&2; }
stop() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    pids=()
    if [ -n "$scratch" ]; then rm -rf "$scratch"; fi
}
trap stop EXIT

[ -n "${SOAK_NO_SETUP:-}" ] || scripts/setup.sh > /dev/null
mkdir -p "$out"
out="$(cd "$out" && pwd)"
scratch="$(mktemp -d)"

# --- The display, JACK, the metronome ------------------------------------------------
n=90
while [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ]; do n=$((n + 1)); done
export DISPLAY=":${n}"
Xvfb "$DISPLAY" -screen 0 2048x1536x24 -nolisten tcp > /dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do xdotool getdisplaygeometry > /dev/null 2>&1 && break; sleep 0.1; done

# One fixed name per host, taken in turn: a server killed before it could leave keeps
# its entry in JACK's registry of eight until one of the same name starts.
export JACK_DEFAULT_SERVER="tendra-soak-$host" JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1
exec 9> "${TMPDIR:-/tmp}/$JACK_DEFAULT_SERVER.lock"
flock -n 9 || { log "another soak with $host is running"; exit 1; }
pkill -f -- "jackd --no-realtime -n $JACK_DEFAULT_SERVER " 2> /dev/null && sleep 0.5
jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 > "$out/jackd.log" 2>&1 &
pids+=($!)
timeout 15 jack_wait -w -t 10 > /dev/null 2>&1 || { log "JACK did not start; see $out/jackd.log"; exit 1; }

# --- The host -------------------------------------------------------------------------
export HOME="$scratch" XDG_CONFIG_HOME="$scratch/.config" XDG_DATA_HOME="$scratch/.local/share"
if [ "$host" = standalone ]; then
    "$app" > "$out/host.log" 2>&1 &
    host_pid=$!
    inputs=(Tendra:in_1 Tendra:in_2)
    window_name='^Tendra'
else
    # jalv quits at the end of its standard input: a pipe that stays open until the end.
    mkfifo "$scratch/jalv-input"
    sleep infinity > "$scratch/jalv-input" &
    pids+=($!)
    LV2_PATH="$PWD/$lv2_dir" jalv.gtk3 -n tendra "$uri" < "$scratch/jalv-input" > "$out/host.log" 2>&1 &
    host_pid=$!
    inputs=(tendra:audio_in_1 tendra:audio_in_2)
    window_name='Tendra'
fi
pids+=("$host_pid")

window="$(timeout 60 xdotool search --sync --onlyvisible --name "$window_name" | head -n 1)" ||
    { log "no window appeared; see $out/host.log"; exit 1; }
sleep 3

jack_metro -b 96 -f 660 -n metro > /dev/null 2>&1 &
pids+=($!)
notes_per_loop=0
if [ "$host" = jalv ]; then
    # Four notes every two seconds, across the keyboard.
    jack_midiseq notes 96000 0 40 9000 24000 55 9000 48000 67 9000 72000 84 9000 > /dev/null 2>&1 &
    pids+=($!)
    notes_per_loop=4
fi
for _ in $(seq 50); do
    jack_lsp 2> /dev/null | grep -q "^${inputs[0]}$" && jack_lsp 2> /dev/null | grep -q '^metro:' && break
    sleep 0.1
done
for port in "${inputs[@]}"; do jack_connect metro:96_bpm "$port"; done
[ "$host" = jalv ] && jack_connect notes:out tendra:in

jack_cpu_load > "$out/dsp-load.log" 2>&1 &
pids+=($!)

# The editor is the one region of the header's colour as wide as the canvas.
import -display "$DISPLAY" -window root "$scratch/screen.png"
box="$(convert "$scratch/screen.png" -fill black +opaque '#E1D4BE' -fill white -opaque '#E1D4BE' -format '%@' info:)"
[ "${box%%x*}" = "$editor_width" ] || { log "editor not found (header box $box)"; exit 1; }
editor_x="$(echo "$box" | cut -d+ -f2)"
editor_y="$(echo "$box" | cut -d+ -f3)"

# --- What the user does ---------------------------------------------------------------
at() { xdotool mousemove "$((editor_x + $1))" "$((editor_y + $2))"; }
click() { at "$1" "$2"; xdotool click 1; sleep 0.4; }
drag() {
    local i
    at "$1" "$2"; xdotool mousedown 1
    for i in $(seq 1 10); do at "$(($1 + ($3 - $1) * i / 10))" "$(($2 + ($4 - $2) * i / 10))"; sleep 0.03; done
    xdotool mouseup 1; sleep 0.3
}
choose() { click "$1" "$2"; local i; for i in $(seq "$3"); do xdotool key Down; sleep 0.05; done; xdotool key Return; sleep 0.4; }
field_point() { echo "$((field_x + $1 * field_w / 100)) $((field_y + $2 * field_h / 100))"; }

actions=0
act() {
    local k=$((actions % 9)) a b c d
    case "$k" in
        0) click "$random_x" "$random_y" ;;
        1) choose "$preset_x" "$preset_y" "$((1 + RANDOM % 8))" ;;
        2) click "${tab_x[$((RANDOM % 5))]}" "$tab_y" ;;
        3) drag "$cutoff_x" "$cutoff_y" "$cutoff_x" "$((cutoff_y - 40 + RANDOM % 80))" ;;
        4) click "$morph_switch_x" "$morph_switch_y" ;;
        5) read -r a b <<< "$(field_point 30 34)"; read -r c d <<< "$(field_point $((10 + RANDOM % 80)) $((10 + RANDOM % 80)))"
           drag "$a" "$b" "$c" "$d" ;;
        6) click "${tab_x[2]}" "$tab_y"; click "$draw_scan1_x" "$draw_scan1_y"
           read -r a b <<< "$(field_point $((RANDOM % 50)) $((RANDOM % 100)))"; read -r c d <<< "$(field_point $((50 + RANDOM % 50)) $((RANDOM % 100)))"
           drag "$a" "$b" "$c" "$d" ;;
        7) click "$undo_x" "$undo_y" ;;
        8) click "$morph_switch_x" "$morph_switch_y" ;;
    esac
    xdotool mousemove 2040 1530
    actions=$((actions + 1))
}

# --- The run --------------------------------------------------------------------------
tick="$(getconf CLK_TCK)"
sample() { # seconds since start, resident kB, processor seconds, xruns, Tendra's xruns
    local rss cpu
    rss="$(awk '/^VmRSS/ { print $2 }' "/proc/$host_pid/status")"
    cpu="$(awk -v t="$tick" '{ printf "%.2f", ($14 + $15) / t }' "/proc/$host_pid/stat")"
    echo "$1,$rss,$cpu,$(grep -c 'Process XRun' "$out/jackd.log" || true),$(grep -c 'XRun: client = [Tt]endra' "$out/jackd.log" || true)"
}

echo "seconds,rss_kb,cpu_seconds,xruns,tendra_xruns" > "$out/samples.csv"
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
log "$host for $seconds s; samples in $out/samples.csv"
start=$SECONDS
next_sample=0
while (( SECONDS - start < seconds )); do
    kill -0 "$host_pid" 2> /dev/null || { log "the host stopped after $((SECONDS - start)) s; see $out/host.log"; exit 1; }
    if (( SECONDS - start >= next_sample )); then
        sample "$((SECONDS - start))" >> "$out/samples.csv"
        next_sample=$((next_sample + 10))
    fi
    act
    sleep 2
done
sample "$((SECONDS - start))" >> "$out/samples.csv"

# The standalone ends as a user ends it, with the window's close button; jalv, a
# program of the terminal, with an interrupt.
if [ "$host" = standalone ]; then
    eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH)=')"
    xdotool mousemove "$((X + WIDTH - 12))" "$((Y + 12))" click 1
else
    kill -INT "$host_pid"
fi
closed="did not close within 20 s"
for _ in $(seq 200); do kill -0 "$host_pid" 2> /dev/null || { closed="closed"; break; }; sleep 0.1; done
if [ "$closed" = closed ]; then
    status=0; wait "$host_pid" || status=$?
    closed="closed, exit status $status"
fi

load_after="$(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$out/samples.csv" "$out/dsp-load.log" "$host" "$seconds" "$actions" "$notes_per_loop" "$closed" \
    "$load_before" "$load_after" "$(nproc)" <<'PY' | tee "$out/summary.txt"
import sys
samples, dsp, host, seconds, actions, notes_per_loop, closed, load_before, load_after, cores = sys.argv[1:]
rows = [list(map(float, l.split(","))) for l in open(samples).read().splitlines()[1:] if l]
t = [r[0] for r in rows]; rss = [r[1] / 1024 for r in rows]; cpu = [r[2] for r in rows]
warm = next((i for i, x in enumerate(t) if x >= min(60, t[-1] / 4)), 0)
after = list(zip(t[warm:], rss[warm:]))
n = len(after); mt = sum(x for x, _ in after) / n; mr = sum(y for _, y in after) / n
var = sum((x - mt) ** 2 for x, _ in after)
slope = sum((x - mt) * (y - mr) for x, y in after) / var * 3600 if var > 0 else 0.0
loads = [float(l.split()[-1]) for l in open(dsp) if l.startswith("jack DSP load")]
print(f"soak: {t[-1]:.0f} s of Tendra ({host}) under Xvfb on JACK's dummy backend, 48 kHz, blocks of 256")
print(f"xruns: {rows[-1][3]:.0f} reported by JACK, {rows[-1][4]:.0f} of them naming Tendra as not finished")
print(f"memory: resident {rss[warm]:.1f} MB at {t[warm]:.0f} s, {rss[-1]:.1f} MB at the end "
      f"({rss[-1] - rss[warm]:+.1f} MB), peak {max(rss):.1f} MB; trend after {t[warm]:.0f} s {slope:+.2f} MB an hour")
print(f"processor: {100 * (cpu[-1] - cpu[0]) / (t[-1] - t[0]):.1f} % of one core on average (the host process, window included)")
if loads:
    print(f"JACK DSP load: mean {sum(loads) / len(loads):.1f} %, highest {max(loads):.1f} %")
print(f"actions on the window: {actions}; notes: {int(float(notes_per_loop) * t[-1] / 2)}")
print(f"window: {closed}")
print(f"machine: {cores} cores, load average (1, 5, 15 min) {load_before} at the start, {load_after} at the end")
PY
