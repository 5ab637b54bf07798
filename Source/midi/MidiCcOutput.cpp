/*
 * Turns source values into control change messages and skips any source whose quantised value
 * repeats the last one sent. sendsController applies the same channel and controller clamping as
 * send, so callers can recognise these outputs among other MIDI.
 */
#include "midi/MidiCcOutput.h"

#include <algorithm>
#include <cmath>

void MidiCcOutput::send (juce::MidiBuffer& out, const std::array<float, numSources>& values, const Settings& settings,
                         int samplePosition) noexcept
{
    const int channel = std::clamp (settings.channel, 1, 16);
    // Channel 1 gives status 0xB0 and channel 16 gives 0xBF.
    const auto status = (juce::uint8) (0xB0 + channel - 1);

    auto add = [&] (int controller, int value)
    {
        const juce::uint8 bytes[] = { status, (juce::uint8) controller, (juce::uint8) value };
        out.addEvent (bytes, 3, samplePosition);
    };

    for (size_t n = 0; n < (size_t) numSources; ++n)
    {
        if (! settings.enabled[n])
            continue;

        const int cc = std::clamp (settings.controller[n], 0, 127);
        const float v = std::clamp (values[n], 0.0f, 1.0f);

        if (settings.highResolution)
        {
            // v = 0.5 gives 8191.5, which rounds to 8192. That is MSB 64 (8192 >> 7) and LSB 0.
            const int q = std::clamp ((int) std::lround (v * 16383.0f), 0, 16383);

            if (q == lastCcValue[n])
                continue;

            lastCcValue[n] = q;
            add (cc, q >> 7);

            // Controllers above 95 have no LSB partner (cc + 32 would leave 0..127).
            if (cc <= 95)
                add (cc + 32, q & 0x7F);
        }
        else
        {
            // v = 0.5 gives 63.5, which rounds to 64.
            const int q = std::clamp ((int) std::lround (v * 127.0f), 0, 127);

            if (q == lastCcValue[n])
                continue;

            lastCcValue[n] = q;
            add (cc, q);
        }
    }
}

bool MidiCcOutput::sendsController (const Settings& settings, int channel, int number) noexcept
{
    // Clamps as send does, so settings with channel 0 match channel 1.
    if (channel != std::clamp (settings.channel, 1, 16))
        return false;

    for (size_t n = 0; n < (size_t) numSources; ++n)
    {
        if (! settings.enabled[n])
            continue;

        const int cc = std::clamp (settings.controller[n], 0, 127);

        // In 14-bit mode the LSB partner cc + 32 also counts as sent.
        if (number == cc || (settings.highResolution && cc <= 95 && number == cc + 32))
            return true;
    }

    return false;
}
