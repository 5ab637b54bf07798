#!/usr/bin/env bash
# Writes tests/state/saved-states/first-format/: states saved by the first Tendra that
# saved any (commit 645b99f, "Foundation"), whose state held the parameters only, in the
# framework's value-tree order, without scan paths or snapshots. The commit is built in
# a scratch folder with a small program that saves a new instance, patches dialled in
# through setParam and patches of random values, as a host automating it would leave
# them. Existing files are kept. Needs the packages of scripts/setup.sh.
#
#     tests/state/write-first-format-states.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
out="$PWD/tests/state/saved-states/first-format"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

git archive 645b99f | tar -x -C "$scratch"

cat > "$scratch/WriteFirstStates.cpp" <<'CPP'
#include "PluginProcessor.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

namespace
{
void save (TendraAudioProcessor& p, const juce::File& file)
{
    if (file.existsAsFile())
        return;

    juce::MemoryBlock block;
    p.getStateInformation (block);
    file.replaceWithData (block.getData(), block.getSize());
}
}

int main (int, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File folder (argv[1]);
    folder.createDirectory();

    {
        TendraAudioProcessor p;
        save (p, folder.getChildFile ("01-new-instance.state"));
    }

    // Patches dialled in by hand, as the factory presets later shipped them.
    using Patch = std::vector<std::pair<const char*, float>>;
    const std::pair<const char*, Patch> patches[] = {
        { "02-drift-filter", { { "feed", 0.0545f }, { "kill", 0.062f }, { "flow", 0.18f }, { "filterEnable", 1 },
                               { "filtCutoff", 700 }, { "filtReso", 0.25f }, { "filtMorph", 0.3f }, { "p0x", 0.3f },
                               { "p0y", 0.5f }, { "p0target", 1 }, { "p0depth", 0.8f }, { "p1x", 0.7f }, { "p1y", 0.4f },
                               { "p1target", 3 }, { "p1depth", 0.5f } } },
        { "03-granular-cloud", { { "flow", 0.3f }, { "grainEnable", 1 }, { "grainSize", 90 }, { "grainDensity", 0.6f },
                                 { "grainSpread", 0.55f }, { "grainMix", 0.6f }, { "spaceEnable", 1 }, { "reverbMix", 0.3f },
                                 { "reverbSize", 0.6f }, { "p0x", 0.3f }, { "p0y", 0.4f }, { "p0target", 4 },
                                 { "p0depth", 0.7f }, { "p1x", 0.66f }, { "p1y", 0.55f }, { "p1target", 5 }, { "p1depth", 0.5f } } },
        { "04-stereo-bloom", { { "feed", 0.058f }, { "kill", 0.065f }, { "flow", 0.18f }, { "filterEnable", 1 },
                               { "filtCutoff", 2000 }, { "stereoEnable", 1 }, { "stereoWidth", 1.25f }, { "spaceEnable", 1 },
                               { "reverbMix", 0.25f }, { "p0x", 0.32f }, { "p0y", 0.4f }, { "p0target", 10 }, { "p0depth", 0.6f },
                               { "p1x", 0.68f }, { "p1y", 0.6f }, { "p1target", 9 }, { "p1depth", 0.7f } } },
        { "05-shift-and-delay", { { "shiftEnable", 1 }, { "shiftHz", 35 }, { "shiftMix", 0.5f }, { "spaceEnable", 1 },
                                  { "delayTime", 300 }, { "delayFeedback", 0.6f }, { "delayMix", 0.4f }, { "reverbMix", 0.2f },
                                  { "envTarget", 1 }, { "envDepth", 0.5f }, { "mix", 0.8f }, { "outputGain", -3 } } },
    };

    for (const auto& [name, values] : patches)
    {
        TendraAudioProcessor p;
        for (const auto& [id, value] : values)
            p.setParam (id, value);
        save (p, folder.getChildFile (juce::String (name) + ".state"));
    }

    // Every parameter somewhere in its range, as automation may leave it.
    for (int n = 0; n < 8; ++n)
    {
        TendraAudioProcessor p;
        juce::Random random (500 + n);
        for (auto* parameter : p.getParameters())
            parameter->setValueNotifyingHost (random.nextFloat());
        save (p, folder.getChildFile ("random-" + juce::String (n + 1).paddedLeft ('0', 2) + ".state"));
    }

    return 0;
}
CPP

cat >> "$scratch/CMakeLists.txt" <<'CMAKE'
add_executable(WriteFirstStates WriteFirstStates.cpp)
tendra_link_core(WriteFirstStates)
CMAKE

cmake -S "$scratch" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTENDRA_BUILD_TESTS=OFF -DTENDRA_BUILD_BENCHMARKS=OFF > /dev/null
nice cmake --build "$scratch/build" --target WriteFirstStates
"$scratch/build/WriteFirstStates" "$out"
ls "$out"
