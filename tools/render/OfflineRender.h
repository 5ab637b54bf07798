#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>

#include "NoteSchedule.h"
#include "processor/PluginProcessor.h"

/** Plays an input through a patched processor block by block, the way a host renders
    offline: the input, then silence for the tail, notes at their sample positions and
    one tempo on the play head, playing. A patch with "Restart on Play" on first gets one
    block of silence with the transport stopped (not written), so the render starts as
    a host's playback does. */
namespace OfflineRender
{
    struct Settings
    {
        double sampleRate = 48000.0;
        int numChannels = 2;       // 1 or 2: the processor is laid out mono or stereo
        int blockSize = 512;
        juce::int64 inputLength = 0;
        juce::int64 tailLength = 0;
        double bpm = 120.0;
    };

    struct Callbacks
    {
        std::function<bool (const juce::AudioBuffer<float>& block)> writeBlock;        // false stops the render
        std::function<void (juce::int64 sample, const juce::MidiMessage&)> controlChange; // each one the processor sends
        std::function<void (juce::int64 done, juce::int64 total)> progress;             // after every block
    };

    /** Peak and RMS over every sample of every channel. */
    struct Level
    {
        float peak = 0.0f;
        double sumOfSquares = 0.0;
        juce::int64 count = 0;

        double rms() const { return count > 0 ? std::sqrt (sumOfSquares / (double) count) : 0.0; }
    };

    /** Lays the processor out, prepares it and renders. Returns false, with a one-line
        reason, when the layout is refused, the input cannot be read or writeBlock fails. */
    bool run (TendraAudioProcessor& processor, juce::AudioFormatReader& input, const Settings& settings,
              const std::vector<NoteSchedule::Event>& notes, const Callbacks& callbacks, Level& level, juce::String& error);
}
