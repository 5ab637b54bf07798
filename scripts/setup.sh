#!/usr/bin/env bash
# Installs the Debian packages Tendra's build and tests need (only those missing),
# then configures and builds everything into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    cmake ninja-build g++ pkg-config ccache
    juce-modules-source juce-tools   # JUCE 7.0.5 and, through it, the X11/ALSA/freetype headers
    libjack-jackd2-dev               # JACK for the standalone application
    libflac-dev                      # FLAC input for the renderer (Debian strips JUCE's copy)
    libgtest-dev libbenchmark-dev
    fonts-lato                       # the header typeface, embedded into the build as binary data
    xvfb imagemagick xdotool x11-utils # screenshots of the standalone under a virtual display; xprop
    optipng                          # ... and the documentation's pictures made small
    jackd2 python3                   # ... with audio on a dummy JACK server; the saved state read back
    # Real-host tests: LV2 schemas and tools, jalv on the dummy JACK server, xvfb-run's xauth
    lv2-dev sordi lilv-utils jalv xauth
    # The Debian package: tendra-render(1) from --help, dpkg-shlibdeps, and the checks of
    # what it holds
    help2man dpkg-dev lintian appstream desktop-file-utils file
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} > 0)); then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    # jackd2 asks about realtime scheduling; sudo would drop the variable if set before it.
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build
