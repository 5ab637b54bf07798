#!/usr/bin/env bash
# Validates the LV2 bundle's Turtle against the LV2 schemas (Debian lv2-dev) with
# sord_validate. JUCE's generator writes a few statements the schemas do not define;
# each is listed below with the reason it stays. Any other report fails the test.
# Usage: lv2-validate.sh BUNDLE_DIR [SCHEMA_DIR]
set -euo pipefail
bundle="$1"
schemas="${2:-/usr/lib/lv2}"

mapfile -t schema_files < <(find "$schemas" -path '*.lv2/*.ttl' | sort)
if ((${#schema_files[@]} == 0)); then
    echo "no LV2 schemas under $schemas (Debian package lv2-dev)"
    exit 1
fi

report=$(sord_validate "${schema_files[@]}" "$bundle"/manifest.ttl "$bundle"/dsp.ttl "$bundle"/ui.ttl 2>&1 || true)
echo "$report" | tail -n 1

# One line per report: message | subject | predicate | object.
records=$(echo "$report" | awk '
    /^(error|warning): / { if (r != "") print r; r = $0; next }
    /^Found / { next }
    NF { gsub(/^ +/, ""); r = r " | " $0 }
    END { if (r != "") print r }')

plugin='https://tendra.dev/plugins/tendra'
accepted=(
    # Switches and menus are lv2:Parameters (set through the Atom port), and JUCE marks
    # them with the port properties lv2:toggled and lv2:enumeration, which the schema
    # defines for ports only. Hosts read them to draw switches and menus.
    "^error: Subject not in domain <http://lv2plug.in/ns/lv2core#Port> \| ${plugin}:[A-Za-z0-9]+ \| http://lv2plug.in/ns/lv2core#portProperty \| http://lv2plug.in/ns/lv2core#(toggled|enumeration)$"
    # Author and release data on the plug-in itself, as every LV2 plug-in writes them;
    # the schemas declare doap:maintainer and doap:release for doap:Project only.
    "^error: Subject not in domain <http://usefulinc.com/ns/doap#Project> \| ${plugin} \| http://usefulinc.com/ns/doap#(maintainer|release) \| b[0-9]+$"
    # The UI description lists ui:noUserResize as extension data and opts:interface as
    # a feature; hosts ignore both.
    "^error: Object not in range <http://lv2plug.in/ns/lv2core#ExtensionData> \| ${plugin}:UI \| http://lv2plug.in/ns/lv2core#extensionData \| http://lv2plug.in/ns/extensions/ui#noUserResize$"
    "^error: Object not in range <http://lv2plug.in/ns/lv2core#Feature> \| ${plugin}:UI \| http://lv2plug.in/ns/lv2core#optionalFeature \| http://lv2plug.in/ns/ext/options#interface$"
)

unexpected=0
counted=0
while IFS= read -r record; do
    [ -z "$record" ] && continue
    counted=$((counted + 1))
    known=0
    for pattern in "${accepted[@]}"; do
        if [[ "$record" =~ $pattern ]]; then known=1; break; fi
    done
    if ((known == 0)); then
        echo "unexpected: $record"
        unexpected=$((unexpected + 1))
    fi
done <<< "$records"

echo "$counted reports, $unexpected not accounted for"
exit $((unexpected > 0 ? 1 : 0))
