#!/usr/bin/env bash
# What an LV2 host shows about the plug-in's author, licence and version, read with
# Debian's lilv (lv2info) and sord: real data, no file path in place of an address.
# Usage: lv2-metadata.sh LV2_DIR VERSION (the folder holding Tendra.lv2; the project version)
set -euo pipefail
lv2_dir="$1"
version="$2"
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

# LV2 has no major version (a new major needs a new URI): hosts show minor.micro, and
# the release's revision.
triples=$(sordi -o ntriples "$bundle/dsp.ttl" | grep -F "<$uri> " || true)
minor=$(echo "$version" | cut -d. -f2)
micro=$(echo "$version" | cut -d. -f3)
expect "dsp.ttl states minor version $minor" grep -qF "<http://lv2plug.in/ns/lv2core#minorVersion> \"$minor\"^^<http://www.w3.org/2001/XMLSchema#integer>" <<< "$triples"
expect "dsp.ttl states micro version $micro" grep -qF "<http://lv2plug.in/ns/lv2core#microVersion> \"$micro\"^^<http://www.w3.org/2001/XMLSchema#integer>" <<< "$triples"
expect "dsp.ttl names the release $version" bash -c 'sordi -o ntriples "$1" | grep -qF "<http://usefulinc.com/ns/doap#revision> \"$2\""' _ "$bundle/dsp.ttl" "$version"

exit $bad
