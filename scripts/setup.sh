#!/usr/bin/env bash
# Installs the Debian packages Tendra's build and tests need (only those missing),
# then configures and builds everything into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    cmake ninja-build g++ pkg-config ccache
    juce-modules-source juce-tools   # JUCE 7.0.5 and, through it, the X11/ALSA/freetype headers
    libjack-jackd2-dev               # JACK for the standalone application
    libgtest-dev libbenchmark-dev
    fonts-lato                       # the header typeface, embedded into the build as binary data
    xvfb imagemagick xdotool         # screenshots of the standalone under a virtual display
    jackd2 python3                   # ... with audio on a dummy JACK server; the saved state read back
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
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build
