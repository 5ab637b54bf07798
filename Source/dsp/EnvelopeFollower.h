#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

/** The input envelope: one update per block from the block's peak. The coefficient
    uses the block's duration, so attack and release times hold at any block size. */
namespace EnvelopeFollower
{
    /** Largest absolute sample over the first numChannels channels (NaN is ignored). */
    inline float blockPeak (const juce::AudioBuffer<float>& buffer, int numChannels) noexcept
    {
        float peak = 0.0f;

        for (int ch = 0; ch < std::min (numChannels, buffer.getNumChannels()); ++ch)
        {
            const float* data = buffer.getReadPointer (ch);

            for (int i = 0; i < buffer.getNumSamples(); ++i)
                peak = std::max (peak, std::abs (data[i]));
        }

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
