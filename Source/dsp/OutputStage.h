#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

/** The end of the chain: stereo width and pan with the "Volume" gain, the level match,
    the dry/wet mix, the output gain and a soft clip that also silences non-finite
    samples. Plain functions over a buffer; the processor keeps their state. */
namespace OutputStage
{
    /** RMS over the first numChannels channels and numSamples samples, summed in double
        so long blocks stay exact; 0 when there is nothing to measure. */
    inline float rms (const juce::AudioBuffer<float>& buffer, int numChannels) noexcept
    {
        const int channels = std::min (numChannels, buffer.getNumChannels());
        const int samples = buffer.getNumSamples();

        if (channels <= 0 || samples <= 0)
            return 0.0f;

        double sum = 0.0;
        for (int ch = 0; ch < channels; ++ch)
        {
            const float* data = buffer.getReadPointer (ch);
            for (int i = 0; i < samples; ++i)
                sum += (double) data[i] * (double) data[i];
        }

        return (float) std::sqrt (sum / ((double) channels * (double) samples));
    }

    /** Width (0..2) and constant-power pan (-1..1, unity at the centre) on channels 0
        and 1, times gain; a mono buffer only gets the gain. */
    inline void applyStereo (juce::AudioBuffer<float>& buffer, float width, float pan, float gain) noexcept
    {
        width = std::clamp (width, 0.0f, 2.0f);
        pan = std::clamp (pan, -1.0f, 1.0f);
        const float angle = (pan + 1.0f) * 0.25f * juce::MathConstants<float>::pi;
        const float gainLeft = std::cos (angle) * 1.4142135f * gain;
        const float gainRight = std::sin (angle) * 1.4142135f * gain;

        if (buffer.getNumChannels() == 1)
        {
            buffer.applyGain (gain);
            return;
        }

        if (buffer.getNumChannels() < 2)
            return;

        float* left = buffer.getWritePointer (0);
        float* right = buffer.getWritePointer (1);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const float mid = (left[i] + right[i]) * 0.5f;
            const float side = (left[i] - right[i]) * 0.5f * width;
            left[i] = (mid + side) * gainLeft;
            right[i] = (mid - side) * gainRight;
        }
    }

    /** The level-match gain after one block: 10 % of the way towards inLevel / outLevel
        (limited to 1/8..8), unchanged when either level is too quiet to measure. */
    inline float nextLevelMatchGain (float gain, float inLevel, float outLevel) noexcept
    {
        if (inLevel > 0.0001f && outLevel > 0.000001f)
        {
            const float target = std::clamp (inLevel / outLevel, 0.125f, 8.0f);
            gain += (target - gain) * 0.1f;
        }

        return gain;
    }

    /** Blends the processed buffer with the dry copy; at mix 0.999 and above the
        processed signal passes unchanged. Limited to what both buffers hold. */
    inline void mixWithDry (juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>& dry,
                            float mix, int numChannels) noexcept
    {
        if (mix >= 0.999f)
            return;

        const int channels = std::min ({ numChannels, dry.getNumChannels(), buffer.getNumChannels() });
        const int samples = std::min (buffer.getNumSamples(), dry.getNumSamples());

        for (int ch = 0; ch < channels; ++ch)
        {
            float* wet = buffer.getWritePointer (ch);
            const float* original = dry.getReadPointer (ch);

            for (int i = 0; i < samples; ++i)
                wet[i] = original[i] * (1.0f - mix) + wet[i] * mix;
        }
    }

    /** Output gain in dB as a factor; -100 dB and below is silence. */
    inline float gainFromDecibels (float decibels) noexcept
    {
        return decibels <= -100.0f ? 0.0f : std::pow (10.0f, 0.05f * decibels);
    }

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

    /** Identity within -1..1, bending smoothly towards +-2 beyond; NaN and infinities
        become 0. */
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
