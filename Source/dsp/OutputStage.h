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

    /** The stereo stage's factors: the width, and each side's gain (pan and "Volume"
        together); a mono buffer takes the volume alone. */
    struct StereoGains
    {
        float width = 1.0f;
        float left = 1.0f;
        float right = 1.0f;
        float volume = 1.0f;

        bool operator== (const StereoGains& o) const noexcept
        {
            return width == o.width && left == o.left && right == o.right && volume == o.volume;
        }
    };

    /** Width (0..2) and constant-power pan (-1..1, unity at the centre), times gain. */
    inline StereoGains stereoGains (float width, float pan, float gain) noexcept
    {
        width = std::clamp (width, 0.0f, 2.0f);
        pan = std::clamp (pan, -1.0f, 1.0f);
        const float angle = (pan + 1.0f) * 0.25f * juce::MathConstants<float>::pi;
        return { width, std::cos (angle) * 1.4142135f * gain, std::sin (angle) * 1.4142135f * gain, gain };
    }

    /** The stereo stage on channels 0 and 1, its factors gliding from `from` to `to`
        across the block (sample i of n: from + (to - from) / n * (i + 1)), or standing at
        `to` when both are the same; a mono buffer only gets the volume. */
    inline void applyStereo (juce::AudioBuffer<float>& buffer, const StereoGains& from, const StereoGains& to) noexcept
    {
        const int n = buffer.getNumSamples();
        const bool gliding = ! (from == to) && n > 0;
        auto stepOf = [n] (float a, float b) { return (b - a) / (float) n; };

        if (buffer.getNumChannels() == 1)
        {
            if (! gliding)
            {
                buffer.applyGain (to.volume);
                return;
            }

            float* data = buffer.getWritePointer (0);
            const float step = stepOf (from.volume, to.volume);
            for (int i = 0; i < n; ++i)
                data[i] *= from.volume + step * (float) (i + 1);
            return;
        }

        if (buffer.getNumChannels() < 2)
            return;

        float* left = buffer.getWritePointer (0);
        float* right = buffer.getWritePointer (1);

        if (! gliding)
        {
            for (int i = 0; i < n; ++i)
            {
                const float mid = (left[i] + right[i]) * 0.5f;
                const float side = (left[i] - right[i]) * 0.5f * to.width;
                left[i] = (mid + side) * to.left;
                right[i] = (mid - side) * to.right;
            }
            return;
        }

        const float widthStep = stepOf (from.width, to.width);
        const float leftStep = stepOf (from.left, to.left);
        const float rightStep = stepOf (from.right, to.right);

        for (int i = 0; i < n; ++i)
        {
            const float k = (float) (i + 1);
            const float mid = (left[i] + right[i]) * 0.5f;
            const float side = (left[i] - right[i]) * 0.5f * (from.width + widthStep * k);
            left[i] = (mid + side) * (from.left + leftStep * k);
            right[i] = (mid - side) * (from.right + rightStep * k);
        }
    }

    /** Width (0..2) and constant-power pan (-1..1, unity at the centre) on channels 0
        and 1, times gain; a mono buffer only gets the gain. */
    inline void applyStereo (juce::AudioBuffer<float>& buffer, float width, float pan, float gain) noexcept
    {
        const auto gains = stereoGains (width, pan, gain);
        applyStereo (buffer, gains, gains);
    }

    /** Multiplies every channel by a gain gliding from `from` to `to` across the block
        (sample i of n: from + (to - from) / n * (i + 1)); a standing gain as applyGain. */
    inline void applyGain (juce::AudioBuffer<float>& buffer, float from, float to) noexcept
    {
        const int n = buffer.getNumSamples();

        if (from == to || n <= 0)
        {
            buffer.applyGain (to);
            return;
        }

        const float step = (to - from) / (float) n;

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        {
            float* data = buffer.getWritePointer (ch);
            for (int i = 0; i < n; ++i)
                data[i] *= from + step * (float) (i + 1);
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

    /** Blends the processed buffer with the dry copy, the mix gliding from `from` to `to`
        across the block (as applyGain); a standing mix of 0.999 and above lets the
        processed signal pass unchanged. Limited to what both buffers hold. */
    inline void mixWithDry (juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>& dry,
                            float from, float to, int numChannels) noexcept
    {
        if (from != to)
        {
            const int channels = std::min ({ numChannels, dry.getNumChannels(), buffer.getNumChannels() });
            const int samples = std::min (buffer.getNumSamples(), dry.getNumSamples());
            const float step = samples > 0 ? (to - from) / (float) samples : 0.0f;

            for (int ch = 0; ch < channels; ++ch)
            {
                float* wet = buffer.getWritePointer (ch);
                const float* original = dry.getReadPointer (ch);

                for (int i = 0; i < samples; ++i)
                {
                    const float mix = from + step * (float) (i + 1);
                    wet[i] = original[i] * (1.0f - mix) + wet[i] * mix;
                }
            }

            return;
        }

        mixWithDry (buffer, dry, to, numChannels);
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
