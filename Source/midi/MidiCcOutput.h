#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

#include "modulation/TendraMod.h"

/** Sends the thirteen source values as MIDI control changes, 7-bit or as 14-bit
    MSB/LSB pairs, only when a source's quantised value changed. Audio thread. */
class MidiCcOutput
{
public:
    static constexpr int numSources = TendraMod::numSources;

    /** Per-block settings, read from the parameters by the caller. */
    struct Settings
    {
        bool highResolution = false;
        int channel = 1;                          // 1..16, clamped
        std::array<bool, numSources> enabled {};
        std::array<int, numSources> controller {}; // 0..127, clamped
    };

    /** Most bytes one block can add: 26 three-byte messages, each with the buffer's
        own 6-byte header. */
    static constexpr int maxBytesPerBlock = 2 * numSources * (3 + 6);

    /** Whether the settings send control changes on this channel (1..16) with this
        controller number (0..127): an enabled source's, or the LSB partner of one in
        14-bit mode. */
    static bool sendsController (const Settings&, int channel, int number) noexcept;

    /** Forgets what was sent, so every enabled source goes out again next time. */
    void reset() noexcept { lastCcValue.fill (-1); }

    /** Adds the changed sources' messages at samplePosition, in source order. */
    void send (juce::MidiBuffer& out, const std::array<float, numSources>& values, const Settings& settings,
               int samplePosition = 0) noexcept;

    /** Last value sent per source in its resolution at the time; -1 when none yet. */
    std::array<int, numSources> lastCcValue { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 };
};
