#!/usr/bin/env bash
# The Debian package as a user gets it: CPack packs the build's artefacts into a
# scratch folder, dpkg-deb unpacks the package, and every file must be where Debian's
# hosts, menus, software centres and man look; the programs and both plug-ins must work
# from the unpacked tree; the dependencies must be computed; lintian must find neither
# an error nor a warning.
# Usage: package-check.sh BUILD_DIR VERSION HOST_CHECK RELEASE_DATE MAINTAINER
#   (HOST_CHECK: the tendra-host-check program; RELEASE_DATE YYYY-MM-DD and MAINTAINER
#   "Name <address>" as CMakeLists.txt sets them beside the version)
set -uo pipefail # so output goes to grep -q as a string: its early exit would fail a pipe
build_dir="$1"
version="$2"
host_check="$3"
release_date="$4"
maintainer="$5"
uri="https://tendra.dev/plugins/tendra"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bad=0
fail() { echo "FAIL: $*"; bad=1; }

# Nothing of the real home folder is read or written.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME"

if ! cpack --config "$build_dir/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1; then
    echo "FAIL: cpack"; cat "$work/cpack.log"; exit 1
fi
deb="$work/out/tendra_${version}_amd64.deb"
[ -f "$deb" ] || { echo "FAIL: no tendra_${version}_amd64.deb; cpack made: $(ls "$work/out")"; exit 1; }
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

root="$work/root"
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x"; exit 1; }

# --- Control fields ---------------------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tendra ] && [ "$(field Version)" = "$version" ] && [ "$(field Architecture)" = amd64 ] ||
    fail "control says $(field Package) $(field Version) $(field Architecture)"
depends=$(field Depends)
echo "Depends: $depends"
# What the binaries link (found by dpkg-shlibdeps, with versions) and what JUCE opens
# at run time (X11), nothing for building.
depends_names=$(sed 's/, /\n/g' <<< "$depends" | sed 's/ (.*//')
for package in libc6 libstdc++6 libflac12 libasound2 libfreetype6 libpng16-16 libx11-6 libxext6; do
    grep -qxF "$package" <<< "$depends_names" || fail "Depends lacks $package"
done
grep -qE "libc6 \(>= [0-9.]+\)" <<< "$depends" || fail "Depends carries no computed versions: $depends"
grep -qE -- "-dev\b|jackd" <<< "$depends" && fail "Depends names build packages or a JACK server: $depends"

# --- The release: one date and one maintainer everywhere -----------------------------
[ "$(field Maintainer)" = "$maintainer" ] || fail "control's Maintainer is \"$(field Maintainer)\", not \"$maintainer\""
signature=$(zcat "$root/usr/share/doc/tendra/changelog.gz" | grep -m1 '^ -- ')
echo "changelog: $signature"
signed_by=$(sed -E 's/^ -- (.*)  (.*)$/\1/' <<< "$signature")
signed_on=$(sed -E 's/^ -- (.*)  (.*)$/\2/' <<< "$signature")
[ "$signed_by" = "$maintainer" ] || fail "the changelog is signed by \"$signed_by\", not \"$maintainer\""
[ "$(date -u +%F -d "$signed_on" 2> /dev/null)" = "$release_date" ] || fail "the changelog is dated \"$signed_on\", not $release_date"
grep -qxF "Upstream-Contact: $maintainer" "$root/usr/share/doc/tendra/copyright" || fail "the copyright file's contact is not \"$maintainer\""
grep -qF "<release version=\"$version\" date=\"$release_date\"/>" "$root/usr/share/metainfo/dev.tendra.Tendra.metainfo.xml" ||
    fail "the metainfo does not date release $version $release_date"
# help2man writes the month and year of its timestamp.
grep -qE "^\.TH TENDRA 1 \"$release_date\" " <<< "$(zcat "$root/usr/share/man/man1/tendra.1.gz")" || fail "tendra(1) is not dated $release_date"
grep -qF "\"$(LC_ALL=C date -u '+%B %Y' -d "$release_date")\"" <<< "$(zcat "$root/usr/share/man/man1/tendra-render.1.gz" | grep '^\.TH')" ||
    fail "tendra-render(1) is not dated $(LC_ALL=C date -u '+%B %Y' -d "$release_date")"

# --- Files in their places -------------------------------------------------------------
[ "$(ls "$root")" = usr ] || fail "files outside /usr: $(ls "$root")"
for f in usr/lib/vst3/Tendra.vst3/Contents/x86_64-linux/Tendra.so \
         usr/lib/lv2/Tendra.lv2/libTendra.so usr/lib/lv2/Tendra.lv2/manifest.ttl usr/lib/lv2/Tendra.lv2/dsp.ttl \
         usr/bin/tendra usr/bin/tendra-render \
         usr/share/applications/dev.tendra.Tendra.desktop \
         usr/share/icons/hicolor/scalable/apps/dev.tendra.Tendra.svg \
         usr/share/metainfo/dev.tendra.Tendra.metainfo.xml \
         usr/share/man/man1/tendra.1.gz usr/share/man/man1/tendra-render.1.gz \
         usr/share/doc/tendra/copyright usr/share/doc/tendra/changelog.gz; do
    [ -f "$root/$f" ] || fail "missing: /$f"
done
for program in tendra tendra-render; do
    [ -x "$root/usr/bin/$program" ] || fail "/usr/bin/$program is not executable"
    grep -q ", stripped" <<< "$(file -b "$root/usr/bin/$program")" || fail "/usr/bin/$program is not stripped"
done

# --- Menu entry, icon, software centre --------------------------------------------------
desktop="$root/usr/share/applications/dev.tendra.Tendra.desktop"
metainfo="$root/usr/share/metainfo/dev.tendra.Tendra.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ -x "$root/usr/bin/${exec_line%% *}" ] || fail "the menu entry starts \"$exec_line\", which the package does not hold"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "the menu entry's icon \"$icon\" is not in the package"
grep -qF '<launchable type="desktop-id">dev.tendra.Tendra.desktop</launchable>' "$metainfo" || fail "the metainfo does not name the menu entry"
grep -qF "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"
appstreamcli validate --no-net "$metainfo" > "$work/appstream.log" 2>&1 || { fail "appstreamcli validate"; cat "$work/appstream.log"; }

# --- Manual pages -----------------------------------------------------------------------
for page in tendra tendra-render; do
    file="$root/usr/share/man/man1/$page.1.gz"
    grep -qE "^\.TH \"?${page^^}\"? \"?1\"? .*\"Tendra $version\"" <<< "$(zcat "$file")" || fail "$page(1) is not the page of Tendra $version"
    warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 > /dev/null)
    [ -z "$warnings" ] || fail "man warns about $page(1): $warnings"
done
# Written from --help at build time, so it names every option the program has.
page_text=$(zcat "$root/usr/share/man/man1/tendra-render.1.gz" | sed 's/\\-/-/g')
for option in $("$root/usr/bin/tendra-render" --help | grep -oE -- '--[a-z-]+' | sort -u); do
    grep -qF -- "$option" <<< "$page_text" || fail "tendra-render(1) does not mention $option"
done

# --- The programs and plug-ins from the unpacked tree -----------------------------------
said=$("$root/usr/bin/tendra-render" --version)
[ "$said" = "tendra-render $version" ] || fail "tendra-render --version said \"$said\""
env -u DISPLAY "$root/usr/bin/tendra" > "$work/standalone.log" 2>&1
grep -q "needs a display" "$work/standalone.log" || fail "the standalone did not run: $(cat "$work/standalone.log")"

grep -qxF "$uri" <<< "$(LV2_PATH="$root/usr/lib/lv2" lv2ls)" || fail "lv2ls does not list $uri in the unpacked tree"
grep -qE "^\s*Bundle:\s+file://$root/usr/lib/lv2/Tendra.lv2/$" <<< "$(LV2_PATH="$root/usr/lib/lv2" lv2info "$uri" 2> /dev/null)" ||
    fail "lilv finds $uri elsewhere than in the unpacked tree"
# The stripped plug-ins still load and run in a host.
"$host_check" VST3 "$root/usr/lib/vst3/Tendra.vst3" description || fail "a host cannot load the packaged VST3"
"$host_check" LV2 "$root/usr/lib/lv2" process-48000 || fail "a host cannot run the packaged LV2"

# --- lintian ------------------------------------------------------------------------------
# What remains (information only) is explained in cmake/Packaging.cmake.
lintian --fail-on error,warning "$deb" > "$work/lintian.log" 2>&1 || fail "lintian found errors or warnings"
grep -E "^[EW]: " "$work/lintian.log"

[ $bad -eq 0 ] && echo "the package holds everything in its place, and it works"
exit $bad
