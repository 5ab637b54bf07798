#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <cmath>

/** The end of the chain: a soft clip that is the identity within -1..1, bends smoothly
    towards +-2 outside it, and turns any non-finite sample into silence. */
namespace OutputStage
{
    inline float softClip (float x) noexcept
    {
        if (! std::isfinite (x))
            return 0.0f;
        if (x > 1.0f)
            return 1.0f + std::tanh (x - 1.0f);
        if (x < -1.0f)
            return -1.0f + std::tanh (x + 1.0f);
        return x;
    }

    inline void softClip (juce::AudioBuffer<float>& buffer) noexcept
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        {
            auto* data = buffer.getWritePointer (ch);

            for (int i = 0; i < buffer.getNumSamples(); ++i)
                data[i] = softClip (data[i]);
        }
    }
}
