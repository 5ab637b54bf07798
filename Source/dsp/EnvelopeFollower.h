#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <cstring>

/** The input envelope: one update per block from the block's peak. The coefficient
    uses the block's duration, so attack and release times hold at any block size. */
namespace EnvelopeFollower
{
    /** Largest absolute sample over the first numChannels channels (NaN is ignored). */
    inline float blockPeak (const juce::AudioBuffer<float>& buffer, int numChannels) noexcept
    {
        // Four running peaks side by side instead of one chain of comparisons: the largest
        // value is the same in any order, and a NaN never wins a comparison.
        using Four = float __attribute__ ((vector_size (16)));
        Four peaks {};
        float peak = 0.0f;

        for (int ch = 0; ch < std::min (numChannels, buffer.getNumChannels()); ++ch)
        {
            const float* data = buffer.getReadPointer (ch);
            const int n = buffer.getNumSamples();
            int i = 0;

            for (; i + 4 <= n; i += 4)
            {
                Four x;
                std::memcpy (&x, data + i, sizeof (x));
                const Four magnitude = x < 0.0f ? -x : x;
                peaks = peaks < magnitude ? magnitude : peaks;
            }

            for (; i < n; ++i)
                peak = std::max (peak, std::abs (data[i]));
        }

        for (int k = 0; k < 4; ++k)
            peak = std::max (peak, peaks[k]);

        return peak;
    }

    /** The level after one block: moves towards target with the attack time when rising
        and the release time when falling (times in seconds, at least 0.1 ms). */
    inline float update (float level, float target, float blockSeconds, float attackSeconds, float releaseSeconds) noexcept
    {
        const float time = target > level ? std::max (attackSeconds, 0.0001f) : std::max (releaseSeconds, 0.0001f);
        const float coefficient = std::exp (-blockSeconds / time);
        return level + (target - level) * (1.0f - coefficient);
    }
}
