#!/usr/bin/env bash
# The presets an LV2 host lists for the plug-in: none without a name. Read twice: as
# lilv lists them (lv2info), and as the bundle's Turtle declares them (every pset:Preset
# in any of its files, read with sord).
# Usage: lv2-presets.sh LV2_DIR (the folder holding Tendra.lv2)
set -euo pipefail
lv2_dir="$1"
uri="https://tendra.dev/plugins/tendra"
bundle="$lv2_dir/Tendra.lv2"
bad=0

# lv2info writes one label per line under "Presets:", up to an empty line.
info=$(LV2_PATH="$lv2_dir" lv2info "$uri")
listed=$(awk '/^\tPresets:/ { on = 1; next } on && $0 == "" { exit } on' <<< "$info")
echo "lilv lists $(grep -c . <<< "$listed" || true) presets"
if grep -qE '^\s*$' <<< "$listed" && [ -n "$listed" ]; then
    echo "FAIL: lilv lists a preset without a name"
    bad=1
fi

type='<http://www.w3.org/1999/02/22-rdf-syntax-ns#type> <http://lv2plug.in/ns/ext/presets#Preset>'
label='<http://www.w3.org/2000/01/rdf-schema#label>'
triples=$(for file in "$bundle"/*.ttl; do sordi -o ntriples "$file"; done)

while read -r preset; do
    [ -z "$preset" ] && continue
    name=$(grep -F "$preset $label " <<< "$triples" | sed -E 's/^.* "(.*)"[^"]*$/\1/' || true)
    echo "preset $preset: \"$name\""
    if [ -z "$name" ]; then
        echo "FAIL: $preset has no name"
        bad=1
    fi
done < <(grep -F "$type" <<< "$triples" | awk '{ print $1 }' | sort -u)

exit $bad
