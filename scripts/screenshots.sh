#!/usr/bin/env bash
# Screenshots of the standalone application under a virtual display (Xvfb): the whole
# window, the editor at 920 x 600, then one picture per tab (PROBES, EDGES, SCAN, ENV,
# MIDI), switched by simulated clicks (xdotool); then the field view played: two
# pictures a second apart (the field moves), probe 1 dragged to a new place, and a
# path drawn for scan 1 whose dot then runs along it. Each field scene is checked, and
# the drag and the stroke are read back from the state the application saves on
# closing. Then a factory preset plays the controls: the modulation arcs on the strip
# (modulation.png), a modulated knob's tooltip and a hovered probe outlining its target.
# Audio runs on a dummy JACK server, so no sound card is needed. Installs what it needs
# and builds through scripts/setup.sh.
#
# Last it writes the pictures that README.md and docs/manual.md show, into docs/images/
# (committed): the window with a living field, its regions numbered, each page, the
# effect strip, and the patterns and a played field as tendra-render draws them.
#
#     scripts/screenshots.sh [output folder [scene ...]]   (default: build/screenshots, every scene)
#
# A scene is one of the functions main runs (popups_scene, window_stays_on_screen, ...):
# named after the folder, only those run, on the display and audio started as for all.
#
# Steps are functions, so further scenes (dragging a probe, drawing a scan) can be
# added: click_at and drag_from_to take positions on the editor's 920 x 600 canvas.
set -euo pipefail
cd "$(dirname "$0")/.."

out="${1:-build/screenshots}"
app="build/TendraCore_artefacts/Release/Standalone/Tendra"
render="build/tendra-render"
editor_width=920 editor_height=600 # the editor's size on the screen: 920 x 600 at 100 %
scale_pct=100                      # the window's scale: canvas positions times this / 100

# --- Where the scenes click, on the 920 x 600 canvas ----------------------------------
# Every position comes from the window's regions in Source/editor/WindowLayout.h and
# the rows placed in them (Source/editor/ControlTable.cpp); change them together.
readonly field_x=16 field_y=68 field_w=584 field_h=396 # WindowLayout::field
readonly field_box="${field_w}x${field_h}+${field_x}+${field_y}"
readonly tab_names=(probes edges scan env midi)
readonly tab_x=(644 701 758 815 874) tab_y=80          # tab centres: tabBar, one every tabPitch
readonly scan_tab=2
readonly random_x=631 random_y=28                      # the random button in headerControls
readonly morph_switch_x=629 morph_switch_y=410         # the morph switch at the left of morphRow
readonly draw_scan1_x=852 draw_scan1_y=115             # "Draw" of S1: pageArea + (215, 12), 42 x 22
# Probe 1 starts at its default place (0.3, 0.34) and is dragged to (0.15, 0.75); probe 4
# stays at (0.7, 0.66). A stroke for scan 1 crosses the field.
readonly probe_from_x=191 probe_from_y=203 probe_to_x=104 probe_to_y=365
readonly probe4_x=441 probe4_y=329
readonly stroke_from_x=76 stroke_from_y=420 stroke_to_x=560 stroke_to_y=120
# The documentation's pictures: the preset selector in headerControls, edge 1's link
# selector (pageArea + (2, 13)), and the parts of the window they show.
readonly preset_x=749 preset_y=28 edge1_link_x=644 edge1_link_y=117
readonly page_box="300x236+610+62" controls_box="300x176+610+294" header_box="374x40+534+8" # undo to version
readonly strip_box="896x104+12+480" # the effect strip, without the window's resize corner
# The regions the manual numbers: field, pages, fieldControls, morphRow, actionRow, the
# undo, redo, random, preset selector and size button, effectStrip (each a little larger than its region).
readonly region_boxes=("584x396+16+68" "290x226+615+67" "290x92+615+300" "290x30+615+395" "290x40+615+425" "334x28+541+14" "888x108+16+484")
# Each region's number, in a badge where it covers no control: inside the field's corner,
# in the gap left of the right-hand column, under the header's buttons, left of the strip.
readonly region_badges=("30,82" "607,180" "607,346" "607,410" "607,445" "556,49" "8,538")

xvfb_pid=""
jack_pid=""
app_pid=""
scratch=""
window=""
editor_x=0 # the editor's top-left corner on the screen
editor_y=0

log() { echo "screenshots: $*" >&2; }

stop() {
    if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; fi
    if [ -n "$jack_pid" ]; then kill "$jack_pid" 2>/dev/null || true; wait "$jack_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
    if [ -n "$scratch" ]; then rm -rf "$scratch"; fi
    app_pid="" jack_pid="" xvfb_pid="" scratch=""
}
trap stop EXIT

# Xvfb on the first free display number.
start_display() {
    local n=90
    while [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ]; do n=$((n + 1)); done
    export DISPLAY=":${n}"
    Xvfb "$DISPLAY" -screen 0 2048x1536x24 -nolisten tcp >/dev/null 2>&1 & # room for the window at 200 %
    xvfb_pid=$!

    for _ in $(seq 50); do
        xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    log "Xvfb did not start"; exit 1
}

# The standalone with a throw-away home folder, so no saved settings or state of the
# user's own run change the pictures.
start_app() {
    HOME="$scratch" XDG_CONFIG_HOME="$scratch/.config" XDG_DATA_HOME="$scratch/.local/share" "$app" >"$scratch/app.log" 2>&1 &
    app_pid=$!
    window="$(xdotool search --sync --onlyvisible --name '^Tendra' | head -n 1)"
    sleep 2 # first paint, first timer ticks
    find_editor
}

# The editor's header band is the only run of its colour (Theme::surface) that starts
# at the editor's top-left corner and spans its width; its bounding box is the editor.
find_editor() {
    local screen="$scratch/screen.png" box
    import -display "$DISPLAY" -window root "$screen"
    box="$(convert "$screen" -fill black +opaque '#E1D4BE' -fill white -opaque '#E1D4BE' -format '%@' info:)"
    # box is WIDTHxHEIGHT+X+Y
    editor_x="$(echo "$box" | cut -d+ -f2)"
    editor_y="$(echo "$box" | cut -d+ -f3)"
    local width="${box%%x*}"
    if [ "$width" != "$editor_width" ]; then
        log "editor not found at $editor_width wide (header box $box); see $scratch/app.log"; exit 1
    fi
    log "editor at $editor_x,$editor_y on the screen"
}

# Mouse out of the window, so no hover highlight or tooltip shows in a picture.
park_mouse() { xdotool mousemove 2040 1530; }

# shot NAME: the editor alone (920 x 600).
shot() {
    park_mouse
    sleep 0.4
    import -display "$DISPLAY" -window root -crop "${editor_width}x${editor_height}+${editor_x}+${editor_y}" +repage "$out/$1.png"
    log "$out/$1.png"
}

# shot_window NAME: the whole application window, with the wrapper's bars.
shot_window() {
    park_mouse
    sleep 0.4
    import -display "$DISPLAY" -window "$window" "$out/$1.png"
    log "$out/$1.png"
}

# on_screen X Y: where a canvas position is on the screen, as "X Y".
on_screen() { echo "$((editor_x + $1 * scale_pct / 100)) $((editor_y + $2 * scale_pct / 100))"; }

# click_at X Y: a left click at a position on the editor's logical canvas.
click_at() {
    xdotool mousemove $(on_screen "$1" "$2") click 1
    sleep 0.5
}

# drag_from_to X1 Y1 X2 Y2: a left-button drag on the canvas in small steps.
drag_from_to() {
    local steps=12 i
    xdotool mousemove "$((editor_x + $1))" "$((editor_y + $2))" mousedown 1
    for i in $(seq 1 "$steps"); do
        xdotool mousemove "$((editor_x + $1 + ($3 - $1) * i / steps))" "$((editor_y + $2 + ($4 - $2) * i / steps))"
        sleep 0.03
    done
    xdotool mouseup 1
    sleep 0.5
}

# hover_at X Y: rests the mouse on a canvas position long enough for its tooltip.
hover_at() {
    xdotool mousemove $(on_screen "$1" "$2")
    sleep 1.5
}

# shot_as_is NAME: the editor as it is now, mouse and tooltip included.
shot_as_is() {
    import -display "$DISPLAY" -window root -crop "${editor_width}x${editor_height}+${editor_x}+${editor_y}" +repage "$out/$1.png"
    log "$out/$1.png"
}

# --- The field view: it moves, a probe is dragged, a scan path is drawn ---------------
# These scenes need audio running so the field lives: a JACK server with a dummy
# backend (no sound card needed), which the standalone picks when ALSA has no device.

fail() { log "FAILED: $*"; exit 1; }

start_audio() {
    export JACK_DEFAULT_SERVER="tendra-screenshots-$$"
    jackd --no-realtime -d dummy -r 48000 -p 512 >"$scratch/jack.log" 2>&1 &
    jack_pid=$!
    for _ in $(seq 50); do
        jack_lsp >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    log "JACK did not start; see $scratch/jack.log"; exit 1
}

# changed_pixels A B BOX: pixels that differ between two editor shots inside BOX
# (WxH+X+Y on the canvas), ignoring differences of 1 % or less.
changed_pixels() {
    convert "$1" -crop "$3" +repage "$scratch/crop-a.png"
    convert "$2" -crop "$3" +repage "$scratch/crop-b.png"
    compare -metric AE -fuzz 1% "$scratch/crop-a.png" "$scratch/crop-b.png" null: 2>&1 || true
}

# changed_box A B: the bounding box (WxH+X+Y, canvas) of what differs inside the field.
changed_box() {
    convert "$1" -crop "$field_box" +repage "$scratch/crop-a.png"
    convert "$2" -crop "$field_box" +repage "$scratch/crop-b.png"
    local box
    box="$(convert "$scratch/crop-a.png" "$scratch/crop-b.png" -compose difference -composite \
           -colorspace gray -threshold 1% -format '%@' info:)"
    local size="${box%%+*}" x y
    x="$(echo "$box" | cut -d+ -f2)"
    y="$(echo "$box" | cut -d+ -f3)"
    echo "${size}+$((x + field_x))+$((y + field_y))"
}

# box_around X Y R: the square of half-size R around a canvas point.
box_around() { echo "$((2 * $3))x$((2 * $3))+$(($1 - $3))+$(($2 - $3))"; }

# inside BOX OUTER: whether BOX lies within OUTER (both WxH+X+Y).
inside() {
    local w h x y W H X Y
    IFS='x+' read -r w h x y <<<"$1"
    IFS='x+' read -r W H X Y <<<"$2"
    [ "$x" -ge "$X" ] && [ "$y" -ge "$Y" ] && [ $((x + w)) -le $((X + W)) ] && [ $((y + h)) -le $((Y + H)) ]
}

field_moves() {
    shot field-1
    sleep 1
    shot field-2
    local n
    n="$(changed_pixels "$out/field-1.png" "$out/field-2.png" "$field_box")"
    log "the field view changed in $n pixels in a second"
    [ "$n" -gt 200 ] || fail "the field did not move"
}

# The morph switch with no snapshot captured holds the field still, so what changes
# from here on is only what the scenes do.
freeze_field() {
    click_at "$morph_switch_x" "$morph_switch_y"
    sleep 0.5
}

drag_probe() {
    shot probe-before
    drag_from_to "$probe_from_x" "$probe_from_y" "$probe_to_x" "$probe_to_y"
    shot probe-after

    local at_new at_old elsewhere
    at_new="$(changed_pixels "$out/probe-before.png" "$out/probe-after.png" "$(box_around "$probe_to_x" "$probe_to_y" 20)")"
    at_old="$(changed_pixels "$out/probe-before.png" "$out/probe-after.png" "$(box_around "$probe_from_x" "$probe_from_y" 20)")"
    elsewhere="$(changed_pixels "$out/probe-before.png" "$out/probe-after.png" "$(box_around "$probe4_x" "$probe4_y" 30)")"
    log "probe drag: $at_new pixels changed at the new place, $at_old at the old, $elsewhere around probe 4"
    [ "$at_new" -gt 100 ] && [ "$at_old" -gt 100 ] && [ "$elsewhere" -eq 0 ] || fail "probe 1 was not seen to move"
}

# Scan 1 armed (SCAN page, "Draw" of S1), a stroke across the field, then its dot runs.
draw_scan() {
    click_at "${tab_x[$scan_tab]}" "$tab_y"
    click_at "$draw_scan1_x" "$draw_scan1_y"
    drag_from_to "$stroke_from_x" "$stroke_from_y" "$stroke_to_x" "$stroke_to_y"
    shot scan-1
    sleep 0.3
    shot scan-2

    local n box stroke_box
    n="$(changed_pixels "$out/scan-1.png" "$out/scan-2.png" "$field_box")"
    if [ "$n" -le 20 ]; then # the dot turned round at an end between the shots: once more
        sleep 0.3
        shot scan-2
        n="$(changed_pixels "$out/scan-1.png" "$out/scan-2.png" "$field_box")"
    fi
    box="$(changed_box "$out/scan-1.png" "$out/scan-2.png")"
    stroke_box="$((stroke_to_x - stroke_from_x + 24))x$((stroke_from_y - stroke_to_y + 24))+$((stroke_from_x - 12))+$((stroke_to_y - 12))"
    log "scan 1: $n pixels changed between the two shots, within $box (the stroke spans $stroke_box)"
    [ "$n" -gt 20 ] && inside "$box" "$stroke_box" || fail "no dot was seen moving along the stroke"
}

# Closing the window makes the wrapper save the plug-in's state into its settings
# file; the probe's parameters and scan 1's path are read back from there.
check_saved_state() {
    local X Y WIDTH
    eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH)=')"
    xdotool mousemove "$((X + WIDTH - 12))" "$((Y + 12))" click 1 # the title bar's close button
    for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$app_pid" 2>/dev/null && fail "the application did not close"
    app_pid=""

    python3 - "$scratch/.config/Tendra.settings" \
        "$(( (probe_to_x - field_x) * 10000 / field_w ))" "$(( (probe_to_y - field_y) * 10000 / field_h ))" <<'PY' || fail "the saved state does not show the drag and the stroke"
import struct, sys, xml.etree.ElementTree as ET

settings, want_x, want_y = sys.argv[1], int(sys.argv[2]) / 10000, int(sys.argv[3]) / 10000
value = next(v.get("val") for v in ET.parse(settings).getroot().iter("VALUE") if v.get("name") == "filterState")

# The framework's own base-64: "<size>.<chars>", six bits a character, lowest bits first.
table = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
size, _, chars = value.partition(".")
bits = sum(table.index(c) << (6 * i) for i, c in enumerate(chars))
block = (bits & ((1 << (8 * int(size))) - 1)).to_bytes(int(size), "little")
length = struct.unpack_from("<I", block, 4)[0]
state = ET.fromstring(block[8:8 + length].split(b"\0")[0])

params = {p.get("id"): float(p.get("value")) for p in state.iter("PARAM")}
path = state.find("scanPaths").get("s0", "")
points = len([p for p in path.split(";") if p])
print(f"saved state: p0x {params['p0x']:.4f} p0y {params['p0y']:.4f} (dragged to {want_x:.4f}, {want_y:.4f}); scan 1 path of {points} points")
ok = abs(params["p0x"] - want_x) < 0.004 and abs(params["p0y"] - want_y) < 0.004 and points >= 2
sys.exit(0 if ok else 1)
PY
}

# --- Modulation on the controls -------------------------------------------------------
# The factory preset "Spectral Wash" (probe 1 on the cutoff, probe 2 on the grain mix,
# scan 1 on the reverb size, a field that keeps moving): once the field has grown under
# the probes, the strip's knobs show their arcs. Then the CUTOFF knob's tooltip, and
# probe 1 hovered in the field, which outlines the knob it moves.
readonly spectral_wash=7                 # its place in the preset selector's menu
readonly cutoff_x=43 cutoff_y=531        # the CUTOFF knob: effectStrip, first module's first knob
readonly probe1_x=191 probe1_y=266       # probe 1 at (0.3, 0.5) in the field
readonly arc_colour='#F3E9D6'            # Theme::fieldCream, which no strip knob uses

modulation_scene() {
    rm -rf "$scratch/.config"
    start_app
    choose_item "$preset_x" "$preset_y" "$spectral_wash"
    local n=0
    for _ in $(seq 12); do # the pattern grows out to the probes
        sleep 5
        shot modulation
        n="$(convert "$out/modulation.png" -crop "$strip_box" +repage -fuzz 4% -fill white -opaque "$arc_colour" \
             -fill black +opaque white -format '%[fx:int(mean*w*h+0.5)]' info:)"
        [ "$n" -gt 150 ] && break
    done
    log "modulation: $n pixels of the arcs' tone in the effect strip"
    [ "$n" -gt 40 ] || fail "no modulation arc is seen on the strip's knobs"

    hover_at "$cutoff_x" "$cutoff_y"
    shot_as_is modulation-tooltip
    hover_at "$probe1_x" "$probe1_y"
    shot_as_is modulation-hover
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
}

# A preset of the user's own in the preset menu, and the undo button's tooltip naming
# the step it takes back.
readonly undo_x=556 undo_y=28           # the undo button: headerControls + (544, 0), 24 x 24
presets_scene() {
    rm -rf "$scratch/.config"
    local presets="$scratch/.local/share/Tendra/Presets"
    mkdir -p "$presets"
    python3 - "$presets/Night Drive.tendrapreset" <<'PY'
import struct, sys
# A saved state as the standalone writes one: a few parameters, the rest at their defaults.
xml = (b'<?xml version="1.0" encoding="UTF-8"?>\n<TendraState><PARAM id="filtCutoff" value="900"/>'
       b'<PARAM id="spaceEnable" value="1"/><PARAM id="reverbMix" value="0.5"/></TendraState>') + b"\0"
open(sys.argv[1], "wb").write(struct.pack("<II", 0x21324356, len(xml)) + xml)
PY
    start_app
    choose_item "$preset_x" "$preset_y" 2 # Tidal Reverb: one step to undo
    hover_at "$undo_x" "$undo_y"
    shot_as_is undo-tooltip
    park_mouse
    click_at "$preset_x" "$preset_y"      # the menu, read from the folder as it opens
    shot_as_is preset-menu
    xdotool key Escape
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
}

# --- Pictures for the documentation (docs/images/, committed) ---------------------------
# The window with a living field, its regions, the pages and the strip, from the
# application; the six patterns and a played field from tendra-render, which gives the
# same field for the same settings on every run. Each PNG is kept small: at most 128
# colours (no dithering; the eye sees no difference here), then optipng.

readonly docs="docs/images"

optimise() {
    convert "$1" +dither -colors 128 "$1"
    optipng -quiet -o2 -strip all "$1"
}

# doc_shot NAME [BOX]: the editor, or the part BOX (WxH+X+Y on the canvas) of it.
doc_shot() {
    local box="${2:-${editor_width}x${editor_height}+0+0}" w h x y
    IFS='x+' read -r w h x y <<<"$box"
    park_mouse
    sleep 0.4
    import -display "$DISPLAY" -window root -crop "${w}x${h}+$((editor_x + x))+$((editor_y + y))" +repage "$docs/$1.png"
    optimise "$docs/$1.png"
    log "$docs/$1.png"
}

# choose_item X Y N: opens the selector at a canvas position and picks its N-th item
# with the keyboard, as the arrow keys and Return do in its menu.
choose_item() {
    click_at "$1" "$2"
    local i
    for i in $(seq "$3"); do xdotool key Down; sleep 0.05; done
    xdotool key Return
    sleep 0.5
}

# label_regions NAME: the window picture with the manual's regions outlined and numbered.
label_regions() {
    local picture="$docs/$1.png" args=() k w h x y
    for k in "${!region_boxes[@]}"; do
        IFS='x+' read -r w h x y <<<"${region_boxes[$k]}"
        args+=(-stroke '#a14848' -strokewidth 2 -fill none -draw "roundrectangle $x,$y $((x + w)),$((y + h)) 6,6")
    done
    for k in "${!region_badges[@]}"; do # over the outlines
        IFS=',' read -r x y <<<"${region_badges[$k]}"
        args+=(-stroke none -fill '#a14848' -draw "circle $x,$y $((x + 9)),$y")
        args+=(-fill white -annotate "+$((x - 4))+$((y + 6))" "$((k + 1))")
    done
    convert "$docs/window.png" -font /usr/share/fonts/truetype/lato/Lato-Bold.ttf -pointsize 15 "${args[@]}" "$picture"
    optimise "$picture"
    log "$picture"
}

# The window as the README shows it: the factory preset "Tidal Reverb" (a moving
# pattern, a scan circling, the reverb on), an edge between probes 1 and 2, and half a
# minute for the field to grow. Then the regions, each page, the strip.
docs_window() {
    rm -rf "$scratch/.config" # a fresh start, not the state the scenes above saved
    start_app
    choose_item "$preset_x" "$preset_y" 2             # preset: Tidal Reverb
    click_at "${tab_x[1]}" "$tab_y"                    # EDGES
    choose_item "$edge1_link_x" "$edge1_link_y" 1      # edge 1: P1-P2
    click_at "${tab_x[0]}" "$tab_y"                    # PROBES
    sleep 30
    shot docs-field-1
    sleep 1
    shot docs-field-2
    local n
    n="$(changed_pixels "$out/docs-field-1.png" "$out/docs-field-2.png" "$field_box")"
    log "with the preset, the field view changed in $n pixels in a second"
    [ "$n" -gt 20000 ] || fail "the preset's field does not move: was Tidal Reverb chosen?"
    doc_shot window
    label_regions window-regions
    doc_shot field-view "$field_box"
    for k in "${!tab_names[@]}"; do
        click_at "${tab_x[$k]}" "$tab_y"
        doc_shot "page-${tab_names[$k]}" "$page_box"
    done
    click_at "${tab_x[0]}" "$tab_y"
    doc_shot field-controls "$controls_box"
    doc_shot header "$header_box"
    doc_shot effect-strip "$strip_box"
}

# The field alone, as tendra-render draws it (one pixel a cell), stretched three times
# as the field view stretches it.
# field_png NAME FEED KILL FLOW SECONDS [MIDI_FILE] [RAIN]
field_png() {
    local name="$1" seconds="$5" midi=()
    [ -n "${6:-}" ] && midi=(--midi "$6")
    python3 - "$scratch/field.state" "$2" "$3" "$4" "$scratch/silence.wav" "$seconds" "${7:-0}" <<'PY'
import struct, sys, wave
path, feed, kill, flow, wav, seconds, rain = sys.argv[1:]
# A saved state with only these parameters; the rest keep their defaults (Rain, which
# such a state leaves out, at 0 unless given).
xml = ('<?xml version="1.0" encoding="UTF-8"?>\n<TendraState><PARAM id="feed" value="%s"/>'
       '<PARAM id="kill" value="%s"/><PARAM id="flow" value="%s"/><PARAM id="rain" value="%s"/></TendraState>'
       % (feed, kill, flow, rain)).encode() + b"\0"
open(path, "wb").write(struct.pack("<II", 0x21324356, len(xml)) + xml)
w = wave.open(wav, "wb"); w.setnchannels(1); w.setsampwidth(2); w.setframerate(8000)
w.writeframes(b"\0\0" * int(float(seconds) * 8000)); w.close()
PY
    "$render" --state "$scratch/field.state" "${midi[@]}" --tail 0 --field-png "$scratch/$name.png" \
        "$scratch/silence.wav" "$scratch/silence-out.wav" > /dev/null
    convert "$scratch/$name.png" -filter Triangle -resize 300% "$scratch/$name.png"
}

# frames NAME LABEL PICTURE [LABEL PICTURE ...]: pictures side by side, each with its
# label (the time it shows, or its pattern) under it, as one optimised PNG.
frames() {
    local name="$1" labelled=()
    shift
    while [ $# -gt 0 ]; do
        convert "$2" -background '#beb095' -fill '#3d2e22' -font /usr/share/fonts/truetype/lato/Lato-Bold.ttf \
            -pointsize 15 -gravity south -splice 0x24 -annotate +0+4 "$1" "$scratch/labelled-$#.png"
        labelled+=("$scratch/labelled-$#.png")
        shift 2
    done
    convert "${labelled[@]}" -bordercolor '#beb095' -border 3 +append "$docs/$name.png"
    optimise "$docs/$name.png"
    log "$docs/$name.png"
}

# What the manual says of the patterns, in pictures: Drift keeps moving (a second
# apart, a minute in); Cells and Pulse grow over the field and then stand still; Spots,
# Coral and Stripes keep the starting squares; notes played on Coral grow outlines.
docs_patterns() {
    field_png drift-60 0.014 0.045 0.4 60
    field_png drift-61 0.014 0.045 0.4 61
    field_png drift-62 0.014 0.045 0.4 62
    frames pattern-drift "60 seconds" "$scratch/drift-60.png" "61 seconds" "$scratch/drift-61.png" "62 seconds" "$scratch/drift-62.png"
    for pattern in "cells 0.039 0.058" "pulse 0.025 0.06"; do
        read -r name feed kill <<<"$pattern"
        field_png "$name-5" "$feed" "$kill" 0.4 5
        field_png "$name-15" "$feed" "$kill" 0.4 15
        field_png "$name-120" "$feed" "$kill" 0.4 120
        frames "pattern-$name" "5 seconds" "$scratch/$name-5.png" "15 seconds" "$scratch/$name-15.png" "2 minutes" "$scratch/$name-120.png"
    done
    field_png spots-120 0.0367 0.0649 0.4 120
    field_png coral-120 0.0545 0.062 0.4 120
    field_png stripes-120 0.058 0.065 0.4 120
    frames pattern-still "Spots, 2 minutes" "$scratch/spots-120.png" "Coral, 2 minutes" "$scratch/coral-120.png" \
        "Stripes, 2 minutes" "$scratch/stripes-120.png"

    # A minute of notes, one every two seconds across the keyboard, on the default Coral.
    python3 - "$scratch/notes.mid" <<'PY'
import random, struct, sys
random.seed(3)
def var(n):
    out = [n & 0x7F]
    while n > 0x7F:
        n >>= 7; out.insert(0, (n & 0x7F) | 0x80)
    return bytes(out)
track = b""
for k in range(30):  # 480 ticks a beat at 120 BPM: 960 ticks are two seconds
    note, velocity = random.randint(40, 90), random.randint(30, 120)
    track += var(0 if k == 0 else 900) + bytes([0x90, note, velocity]) + var(60) + bytes([0x80, note, 0])
track += b"\x00\xff\x2f\x00"
open(sys.argv[1], "wb").write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480) + b"MTrk" + struct.pack(">I", len(track)) + track)
PY
    field_png notes-20 0.0545 0.062 0.4 20 "$scratch/notes.mid"
    field_png notes-60 0.0545 0.062 0.4 60 "$scratch/notes.mid"
    frames field-notes "20 seconds" "$scratch/notes-20.png" "1 minute" "$scratch/notes-60.png"
}

# The window at 100 % and at 200 %, the size remembered in the user's settings as the
# header's size menu leaves it: text must stay sharp at both.
window_at_scales() {
    local percent
    for percent in 100 200; do
        start_at "$percent"
        shot "scale-$percent"
    done
    start_at 100
}

# start_at PERCENT: the standalone afresh, its window at that scale (as the header's size
# menu leaves it in the user's settings); positions on the canvas scale with it.
start_at() {
    if [ -n "$app_pid" ]; then kill "$app_pid"; wait "$app_pid" 2>/dev/null || true; app_pid=""; fi
    rm -rf "$scratch/.config"
    mkdir -p "$scratch/.config/Tendra"
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<TendraSettings><window scale="%s"/></TendraSettings>\n' \
        "$(($1 / 100)).$(($1 % 100))" > "$scratch/.config/Tendra/settings.xml"
    editor_width=$((920 * $1 / 100)) editor_height=$((600 * $1 / 100)) scale_pct=$1
    start_app
}

# --- What pops up, at 100 % and 200 % --------------------------------------------------
# The preset menu, a target selector's menu, the size menu, a knob's value popup, the
# message about a preset that cannot be read and the save dialog, each inside the window
# at its scale; the name typed into the dialog straight away and Enter save the preset.
readonly p1_target_x=750 p1_target_y=117  # P1's target selector: pageArea + (34, 12), 200 x 26
readonly flow_knob_x=758 flow_knob_y=353  # the FLOW knob: fieldControls + (121, 30), 42 x 42
readonly scale_x=852 scale_y=28           # the size button: headerControls + (832, 2), 40 x 20

popups_scene() {
    local presets="$scratch/.local/share/Tendra/Presets" percent
    for percent in 100 200; do
        rm -rf "$presets"
        mkdir -p "$presets"
        printf 'not a preset' > "$presets/Broken.tendrapreset"
        start_at "$percent"

        click_at "$preset_x" "$preset_y"
        shot_as_is "popup-preset-menu-$percent"
        xdotool key Escape
        click_at "$p1_target_x" "$p1_target_y"
        shot_as_is "popup-target-menu-$percent"
        xdotool key Escape
        click_at "$scale_x" "$scale_y"
        shot_as_is "popup-size-menu-$percent"
        xdotool key Escape
        xdotool mousemove $(on_screen "$flow_knob_x" "$flow_knob_y")
        sleep 0.5
        shot_as_is "popup-value-$percent"
        park_mouse

        # The menu: eight factory presets, Broken, "Save preset...", ("Delete preset..."
        # is off: nothing of the user's is chosen), "Show presets folder".
        choose_item "$preset_x" "$preset_y" 9
        shot_as_is "popup-message-$percent"
        xdotool key Return
        sleep 0.3
        choose_item "$preset_x" "$preset_y" 10
        shot_as_is "popup-save-dialog-$percent"
        xdotool type --delay 40 "Evening $percent"
        xdotool key Return
        sleep 1
        [ -f "$presets/Evening $percent.tendrapreset" ] || fail "a name typed into the save dialog and Enter saved nothing"
        log "popups at $percent %: the preset typed into the dialog was saved"
    done
    start_at 100
}

# The window placed near the screen's bottom right, then 200 % chosen from the size menu:
# the window moves back onto the screen.
window_stays_on_screen() {
    start_at 100
    xdotool windowmove "$window" 1100 800 # the whole window still on the screen at 100 %
    sleep 0.5
    find_editor
    choose_item "$scale_x" "$scale_y" 6 # 200 %
    sleep 1
    local X Y WIDTH HEIGHT screen_w screen_h
    read -r screen_w screen_h < <(xdotool getdisplaygeometry)
    eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    log "200 % chosen near the screen's corner: the window is ${WIDTH}x${HEIGHT} at $X,$Y on a ${screen_w}x${screen_h} screen"
    [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$screen_w" ] && [ $((Y + HEIGHT)) -le "$screen_h" ] \
        || fail "the window went off the screen"
    [ "$WIDTH" -ge 1840 ] || fail "the window did not grow to 200 %"
    start_at 100
}

# A stroke painted with Shift held across the field of the running application: its
# spots land at once and start to grow. A factory preset first, so the morph is off. The
# stroke must change the field far more than it changes by itself in the same time.
paint_stroke() {
    choose_item "$preset_x" "$preset_y" 1 # Drift Filter: the still Coral
    sleep 1
    shot stroke-before-1
    sleep 1.2
    shot stroke-before-2
    local natural changed
    natural="$(changed_pixels "$out/stroke-before-1.png" "$out/stroke-before-2.png" "$field_box")"
    xdotool mousemove "$((editor_x + 110))" "$((editor_y + 380))" keydown shift
    drag_from_to 110 380 520 150
    xdotool keyup shift
    sleep 0.8
    shot field-painted
    changed="$(changed_pixels "$out/stroke-before-2.png" "$out/field-painted.png" "$field_box")"
    log "the painted stroke changed $changed pixels of the field (by itself: $natural)"
    [ "$changed" -gt $((natural + 2000)) ] || fail "the painted stroke left no trail"
}

# Waking the field, for the manual: a painted stroke in the application, Rain on the
# still Coral as tendra-render draws it, and the line over a field at rest.
docs_waking() {
    paint_stroke
    doc_shot field-painted "$field_box"

    field_png coral-dry-120 0.0545 0.062 0.4 120
    field_png coral-rain-20 0.0545 0.062 0.4 20 "" 0.25
    field_png coral-rain-60 0.0545 0.062 0.4 60 "" 0.25
    field_png coral-rain-120 0.0545 0.062 0.4 120 "" 0.25
    frames rain-on-coral "No rain, 2 minutes" "$scratch/coral-dry-120.png" "Rain 0.25, 20 seconds" "$scratch/coral-rain-20.png" \
        "1 minute" "$scratch/coral-rain-60.png" "2 minutes" "$scratch/coral-rain-120.png"

    env -u DISPLAY build/tendra-window-pictures "$scratch/pictures" > /dev/null # draws off screen
    for picture in field-resting field-empty; do
        convert "$scratch/pictures/$picture.png" -crop "$field_box" +repage "$docs/$picture.png"
        optimise "$docs/$picture.png"
        log "$docs/$picture.png"
    done
}

main() {
    scripts/setup.sh
    mkdir -p "$out"
    scratch="$(mktemp -d)"
    start_display
    start_audio

    if [ $# -gt 0 ]; then # only the scenes named
        start_app
        for scene in "$@"; do "$scene"; done
        stop
        return
    fi

    start_app
    shot_window window
    shot editor

    for k in "${!tab_names[@]}"; do
        click_at "${tab_x[$k]}" "$tab_y"
        shot "page-$((k + 1))-${tab_names[$k]}"
    done

    hover_at "$random_x" "$random_y"
    shot_as_is tooltip

    field_moves
    freeze_field
    drag_probe
    draw_scan
    check_saved_state # closes the application
    modulation_scene
    presets_scene
    popups_scene
    window_stays_on_screen

    mkdir -p "$docs"
    docs_window
    docs_waking
    docs_patterns
    window_at_scales
    stop
}

main "${@:2}"
