#!/usr/bin/env bash
# The README's install and uninstall lines, run into an empty home folder: every file
# lands where hosts and desktops look, the installed copies work, and uninstalling
# removes exactly what the install put there.
# Usage: install-check.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir="$1"
build_dir="$2"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
bad=0
fail() { echo "FAIL: $*"; bad=1; }

run_install() { env -u XDG_DATA_HOME HOME="$home" PATH="/usr/bin:/bin" "$source_dir/scripts/install.sh" --no-build --build-dir "$build_dir" "$@"; }

mkdir -p "$home/.lv2/SomeoneElse.lv2" && touch "$home/.lv2/SomeoneElse.lv2/manifest.ttl"
run_install > "$home/install.log" 2>&1 || { fail "install failed"; cat "$home/install.log"; }

for f in .vst3/Tendra.vst3/Contents/x86_64-linux/Tendra.so .vst3/Tendra.vst3/Contents/Resources/LICENSE \
         .lv2/Tendra.lv2/libTendra.so .lv2/Tendra.lv2/manifest.ttl .lv2/Tendra.lv2/dsp.ttl .lv2/Tendra.lv2/LICENSE \
         .local/bin/tendra .local/bin/tendra-render \
         .local/share/applications/dev.tendra.Tendra.desktop .local/share/icons/hicolor/scalable/apps/dev.tendra.Tendra.svg; do
    [ -e "$home/$f" ] || fail "missing after install: ~/$f"
done

[ -x "$home/.local/bin/tendra" ] || fail "the standalone is not executable"
desktop="$home/.local/share/applications/dev.tendra.Tendra.desktop"
grep -qx 'Exec=tendra' "$desktop" && grep -qx 'Icon=dev.tendra.Tendra' "$desktop" && grep -qx 'Type=Application' "$desktop" ||
    fail "the desktop entry does not start tendra with its icon"
grep -q 'Add .*\.local/bin to your PATH' "$home/install.log" || fail "the install does not say how to reach ~/.local/bin"

[ "$("$home/.local/bin/tendra-render" --list-presets | wc -l)" -eq 8 ] || fail "the installed renderer does not run"
# Read whole first: grep -q stops at the first match, which would break lv2info's pipe.
lv2_info=$(LV2_PATH="$home/.lv2" lv2info https://tendra.dev/plugins/tendra 2> /dev/null)
grep -q "Bundle:.*$home/.lv2/Tendra.lv2" <<< "$lv2_info" ||
    fail "lilv does not find the installed LV2"

# Installing again over an older copy replaces it whole.
touch "$home/.lv2/Tendra.lv2/stale.ttl"
run_install > /dev/null 2>&1 || fail "a second install failed"
[ ! -e "$home/.lv2/Tendra.lv2/stale.ttl" ] || fail "a second install kept a file of the older copy"

run_install --uninstall > /dev/null 2>&1 || fail "uninstall failed"
left=$(cd "$home" && find . -path ./install.log -prune -o -type f -print | grep -v SomeoneElse || true)
[ -z "$left" ] || fail "uninstall left: $left"
[ -e "$home/.lv2/SomeoneElse.lv2/manifest.ttl" ] || fail "uninstall removed another plug-in"
run_install --uninstall > /dev/null 2>&1 || fail "a second uninstall failed"

[ $bad -eq 0 ] && echo "install and uninstall put and remove every file"
exit $bad
