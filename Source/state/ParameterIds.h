#pragma once

#include <juce_core/juce_core.h>

/** Every parameter identifier, written once. The layout, the editor's control table,
    presets, the randomizer, tools and tests name parameters only through these, so a
    misspelt constant does not compile. Numbered families take a 0-based index
    (probeX (0) is "p0x", shown to the user as "Probe 1 X").

    Identifiers are what saved states and hosts store: never change one. The audio
    thread never uses them; it reads parameters by position (ParamIndex). */
namespace ParamId
{
    // Field and morph
    inline constexpr const char* feed = "feed";
    inline constexpr const char* kill = "kill";
    inline constexpr const char* flow = "flow";
    inline constexpr const char* morphEnable = "morphEnable";
    inline constexpr const char* morph = "morph";

    // Effect chain
    inline constexpr const char* filterEnable = "filterEnable";
    inline constexpr const char* filtCutoff = "filtCutoff";
    inline constexpr const char* filtReso = "filtReso";
    inline constexpr const char* filtMorph = "filtMorph";
    inline constexpr const char* grainEnable = "grainEnable";
    inline constexpr const char* grainSize = "grainSize";
    inline constexpr const char* grainDensity = "grainDensity";
    inline constexpr const char* grainSpread = "grainSpread";
    inline constexpr const char* grainMix = "grainMix";
    inline constexpr const char* shiftEnable = "shiftEnable";
    inline constexpr const char* shiftHz = "shiftHz";
    inline constexpr const char* shiftMix = "shiftMix";
    inline constexpr const char* spaceEnable = "spaceEnable";
    inline constexpr const char* delayTime = "delayTime";
    inline constexpr const char* delaySync = "delaySync";
    inline constexpr const char* delayDiv = "delayDiv";
    inline constexpr const char* delayFeedback = "delayFeedback";
    inline constexpr const char* delayMix = "delayMix";
    inline constexpr const char* reverbSize = "reverbSize";
    inline constexpr const char* reverbMix = "reverbMix";

    // Proximity and envelope sources, reactive field
    inline constexpr const char* proxPair = "proxPair";
    inline constexpr const char* proxRange = "proxRange";
    inline constexpr const char* proxTarget = "proxTarget";
    inline constexpr const char* proxDepth = "proxDepth";
    inline constexpr const char* envSense = "envSense";
    inline constexpr const char* envAttack = "envAttack";
    inline constexpr const char* envRelease = "envRelease";
    inline constexpr const char* envTarget = "envTarget";
    inline constexpr const char* envDepth = "envDepth";
    inline constexpr const char* reactEnable = "reactEnable";
    inline constexpr const char* reactAmount = "reactAmount";

    // Stereo stage, MIDI output, output
    inline constexpr const char* stereoEnable = "stereoEnable";
    inline constexpr const char* stereoWidth = "stereoWidth";
    inline constexpr const char* stereoPan = "stereoPan";
    inline constexpr const char* midiOutEnable = "midiOutEnable";
    inline constexpr const char* midiOutHighRes = "midiOutHighRes";
    inline constexpr const char* midiOutChan = "midiOutChan";
    inline constexpr const char* mix = "mix";
    inline constexpr const char* outputGain = "outputGain";
    inline constexpr const char* autoGain = "autoGain";
    inline constexpr const char* bypass = "bypass";
    inline constexpr const char* reactAudio = "reactAudio";
    inline constexpr const char* rain = "rain";
    inline constexpr const char* restartOnPlay = "restartOnPlay";

    /** "<prefix><n><suffix>": the shape of every numbered family. */
    inline juce::String numbered (const char* prefix, int n, const char* suffix)
    {
        return prefix + juce::String (n) + suffix;
    }

    // Probes 0..3
    inline juce::String probeX (int n)      { return numbered ("p", n, "x"); }
    inline juce::String probeY (int n)      { return numbered ("p", n, "y"); }
    inline juce::String probeTarget (int n) { return numbered ("p", n, "target"); }
    inline juce::String probeDepth (int n)  { return numbered ("p", n, "depth"); }

    // Edges 0..3
    inline juce::String edgeConn (int n)    { return numbered ("e", n, "conn"); }
    inline juce::String edgeRead (int n)    { return numbered ("e", n, "read"); }
    inline juce::String edgeBend (int n)    { return numbered ("e", n, "bend"); }
    inline juce::String edgeTarget (int n)  { return numbered ("e", n, "target"); }
    inline juce::String edgeDepth (int n)   { return numbered ("e", n, "depth"); }

    // Scans 0..2
    inline juce::String scanRate (int n)    { return numbered ("s", n, "rate"); }
    inline juce::String scanTarget (int n)  { return numbered ("s", n, "target"); }
    inline juce::String scanDepth (int n)   { return numbered ("s", n, "depth"); }
    inline juce::String scanSync (int n)    { return numbered ("s", n, "sync"); }
    inline juce::String scanDiv (int n)     { return numbered ("s", n, "div"); }

    // MIDI output of sources 0..12
    inline juce::String midiSourceEnable (int n) { return numbered ("mo", n, "en"); }
    inline juce::String midiSourceCc (int n)     { return numbered ("mo", n, "cc"); }
}
