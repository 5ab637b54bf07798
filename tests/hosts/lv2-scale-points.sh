#!/usr/bin/env bash
# Reads the LV2 bundle's dsp.ttl with Debian's sord (sordi) and checks what a host's
# menu sends: every scale point carries a plain value in its parameter's range, each
# value of the range exactly once, and a few menu items land on the right index.
# Usage: lv2-scale-points.sh BUNDLE_DIR
set -euo pipefail
bundle="$1"

sordi -o ntriples "$bundle/dsp.ttl" | awk '
    function strip(s) { sub(/^"/, "", s); sub(/"(\^\^<[^>]*>)?$/, "", s); return s }
    $2 == "<http://lv2plug.in/ns/lv2core#scalePoint>" { owner[$3] = $1; points[$1]++ }
    $2 == "<http://lv2plug.in/ns/lv2core#minimum>"    { low[$1] = strip($3) }
    $2 == "<http://lv2plug.in/ns/lv2core#maximum>"    { high[$1] = strip($3) }
    $2 == "<http://www.w3.org/1999/02/22-rdf-syntax-ns#value>" { value[$1] = strip($3) }
    $2 == "<http://www.w3.org/2000/01/rdf-schema#label>" {
        text = $0; sub(/^[^ ]+ [^ ]+ "/, "", text); sub(/" \.$/, "", text); label[$1] = text
    }
    END {
        bad = 0
        for (node in owner) {
            p = owner[node]; v = value[node]
            if (v !~ /^-?[0-9]+$/ || v + 0 < low[p] + 0 || v + 0 > high[p] + 0) {
                print "scale point \"" label[node] "\" of " p " has value " v " outside " low[p] ".." high[p]; bad = 1
            }
            if (seen[p, v]++) { print p " has two scale points of value " v; bad = 1 }
            byLabel[p, label[node]] = v
        }
        for (p in points)
            if (points[p] != high[p] - low[p] + 1) { print p " has " points[p] " scale points for " low[p] ".." high[p]; bad = 1 }

        base = "<https://tendra.dev/plugins/tendra:"
        split("p0target|Filter Cutoff|1;p3target|Morph|13;delayDiv|1/4|3;s2div|1/16T|7;e0conn|P3-P4|6;e3read|Flow|2;proxPair|S1-S3|2;bypass|On|1", cases, ";")
        for (i in cases) {
            split(cases[i], c, "|")
            got = byLabel[base c[1] ">", c[2]]
            if (got != c[3]) { print c[1] " menu item \"" c[2] "\" sends " (got == "" ? "nothing" : got) ", not " c[3]; bad = 1 }
        }

        n = 0; for (p in points) n++
        if (n != 30 + 26) { print "expected 56 parameters with scale points (30 switches, 26 choices), found " n; bad = 1 }
        if (! bad) print "scale points of " n " parameters carry plain values"
        exit bad
    }'
