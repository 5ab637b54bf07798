#!/usr/bin/env bash
# Installs Tendra for the current user: the VST3 into ~/.vst3, the LV2 into ~/.lv2, the
# standalone application as `tendra` and the renderer as `tendra-render` into
# ~/.local/bin, with a desktop entry and an icon. Builds first (scripts/setup.sh).
#
#   scripts/install.sh               build and install
#   scripts/install.sh --uninstall   remove everything the install put there
#
# --no-build skips the build and --build-dir DIR takes the artefacts from DIR (tests).
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD

action=install
build=yes
build_dir=build

while (($# > 0)); do
    case "$1" in
        --uninstall) action=uninstall ;;
        --no-build) build=no ;;
        --build-dir) build_dir="$2"; shift ;;
        *) echo "install.sh: unknown option $1 (--uninstall, --no-build, --build-dir DIR)" >&2; exit 2 ;;
    esac
    shift
done

data_home="${XDG_DATA_HOME:-$HOME/.local/share}"
bin_dir="$HOME/.local/bin"
vst3="$HOME/.vst3/Tendra.vst3"
lv2="$HOME/.lv2/Tendra.lv2"
desktop="$data_home/applications/dev.tendra.Tendra.desktop"
icon="$data_home/icons/hicolor/scalable/apps/dev.tendra.Tendra.svg"

if [ "$action" = uninstall ]; then
    rm -rf "$vst3" "$lv2"
    rm -f "$bin_dir/tendra" "$bin_dir/tendra-render" "$desktop" "$icon"
    echo "Tendra removed."
    exit 0
fi

if [ "$build" = yes ]; then
    if [ "$build_dir" = build ]; then scripts/setup.sh; else cmake --build "$build_dir"; fi
fi

artefacts="$build_dir/TendraCore_artefacts/Release"
for needed in "$artefacts/VST3/Tendra.vst3" "$artefacts/LV2/Tendra.lv2" "$artefacts/Standalone/Tendra" "$build_dir/tendra-render"; do
    [ -e "$needed" ] || { echo "install.sh: $needed is missing; build first" >&2; exit 1; }
done

mkdir -p "$HOME/.vst3" "$HOME/.lv2" "$bin_dir" "$(dirname "$desktop")" "$(dirname "$icon")"

# A bundle is replaced whole, so no file of an older version stays behind.
rm -rf "$vst3" "$lv2"
cp -r "$artefacts/VST3/Tendra.vst3" "$vst3"
cp -r "$artefacts/LV2/Tendra.lv2" "$lv2"
install -m 755 "$artefacts/Standalone/Tendra" "$bin_dir/tendra"
install -m 755 "$build_dir/tendra-render" "$bin_dir/tendra-render"
install -m 644 "$source_dir/packaging/tendra.desktop" "$desktop"
install -m 644 "$source_dir/packaging/tendra.svg" "$icon"
# Menus pick the entry up by themselves. It names no MIME types, so there is no desktop
# database to refresh (update-desktop-database would leave a cache behind on uninstall).

echo "Tendra installed:"
echo "  VST3        $vst3"
echo "  LV2         $lv2"
echo "  standalone  $bin_dir/tendra (menu entry: Tendra)"
echo "  renderer    $bin_dir/tendra-render"
case ":$PATH:" in
    *":$bin_dir:"*) ;;
    *) echo "Add $bin_dir to your PATH to start them by name (Debian does so at the next login once the folder exists)." ;;
esac
