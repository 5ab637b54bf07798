#!/usr/bin/env bash
# Screenshots of the standalone application under a virtual display (Xvfb): the whole
# window, the editor at 920 x 600, then one picture per tab (PROBES, EDGES, SCAN, ENV,
# MIDI), switched by simulated clicks (xdotool). Installs what it needs and builds
# through scripts/setup.sh.
#
#     scripts/screenshots.sh [output folder]      (default: build/screenshots)
#
# Steps are functions, so further scenes (dragging a probe, drawing a scan) can be
# added: click_at and drag_from_to take positions on the editor's 920 x 600 canvas.
set -euo pipefail
cd "$(dirname "$0")/.."

out="${1:-build/screenshots}"
app="build/TendraCore_artefacts/Release/Standalone/Tendra"
readonly editor_width=920 editor_height=600

xvfb_pid=""
app_pid=""
scratch=""
window=""
editor_x=0 # the editor's top-left corner on the screen
editor_y=0

log() { echo "screenshots: $*" >&2; }

stop() {
    if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
    if [ -n "$scratch" ]; then rm -rf "$scratch"; fi
    app_pid="" xvfb_pid="" scratch=""
}
trap stop EXIT

# Xvfb on the first free display number.
start_display() {
    local n=90
    while [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ]; do n=$((n + 1)); done
    export DISPLAY=":${n}"
    Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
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
    scratch="$(mktemp -d)"
    HOME="$scratch" "$app" >"$scratch/app.log" 2>&1 &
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
        log "editor not found at 920 wide (header box $box); see $scratch/app.log"; exit 1
    fi
    log "editor at $editor_x,$editor_y on the screen"
}

# Mouse out of the window, so no hover highlight or tooltip shows in a picture.
park_mouse() { xdotool mousemove 1270 1010; }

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

# click_at X Y: a left click at a position on the editor's logical canvas.
click_at() {
    xdotool mousemove "$((editor_x + $1))" "$((editor_y + $2))" click 1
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
    xdotool mousemove "$((editor_x + $1))" "$((editor_y + $2))"
    sleep 1.5
}

# shot_as_is NAME: the editor as it is now, mouse and tooltip included.
shot_as_is() {
    import -display "$DISPLAY" -window root -crop "${editor_width}x${editor_height}+${editor_x}+${editor_y}" +repage "$out/$1.png"
    log "$out/$1.png"
}

# The tab buttons' centres on the canvas, in tab order.
readonly tab_names=(probes edges scan env midi)
readonly tab_x=(644 701 758 815 874)
readonly tab_y=80

main() {
    scripts/setup.sh
    mkdir -p "$out"
    start_display
    start_app
    shot_window window
    shot editor

    for k in "${!tab_names[@]}"; do
        click_at "${tab_x[$k]}" "$tab_y"
        shot "page-$((k + 1))-${tab_names[$k]}"
    done

    hover_at 631 28 # the random button
    shot_as_is tooltip

    stop
}

main "$@"
