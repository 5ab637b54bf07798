#!/usr/bin/env bash
# What an LV2 host shows about the plug-in's author and licence, read with Debian's
# lilv (lv2info) and sord: real data, no file path in place of an address.
# Usage: lv2-metadata.sh LV2_DIR (the folder holding Tendra.lv2)
set -euo pipefail
lv2_dir="$1"
uri="https://tendra.dev/plugins/tendra"
bundle="$lv2_dir/Tendra.lv2"
bad=0

info=$(LV2_PATH="$lv2_dir" lv2info "$uri")
author=$(echo "$info" | grep -E '^\s*Author' || true)
echo "$author"

expect() { # description, command...
    local what="$1"; shift
    if ! "$@"; then echo "FAIL: $what"; bad=1; fi
}

expect "author name is Tendra" grep -qE '^\s*Author:\s+Tendra$' <<< "$author"
expect "author homepage is https://tendra.dev" grep -qE '^\s*Author Homepage:\s+https://tendra.dev$' <<< "$author"
expect "no author field points at a file" bash -c '! grep -q "file:" <<< "$1"' _ "$author"

license=$(sordi -o ntriples "$bundle/dsp.ttl" | grep -F "<$uri> <http://usefulinc.com/ns/doap#license>" || true)
expect "dsp.ttl states the licence" grep -qF '<https://spdx.org/licenses/GPL-3.0-or-later>' <<< "$license"
expect "the bundle carries the licence text" grep -q 'GNU GENERAL PUBLIC LICENSE' "$bundle/LICENSE"

exit $bad
