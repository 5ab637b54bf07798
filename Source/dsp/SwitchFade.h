#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

/** A module's on/off switch as a gain that fades instead of stepping: 0 when off, 1 when
    on, moving by 1 / length a sample towards the switch's position (length: 10 ms at the
    current rate, rounded) and taking its step before each sample uses it. While the
    gain is between 0 and 1 the module runs and its output is crossfaded with its input;
    a switch flipped back mid-fade turns round from where the gain is. */
class SwitchFade
{
public:
    static constexpr double fadeSeconds = 0.01;

    /** The fade length for the rate. */
    void prepare (double sampleRate) noexcept { length = std::max (1, (int) std::lround (sampleRate * fadeSeconds)); }

    /** The switch's position, faded to. */
    void set (bool on) noexcept { target = on ? 1.0f : 0.0f; }

    /** The switch's position, at once (after prepare, there is nothing to fade from). */
    void jump (bool on) noexcept { target = gain = on ? 1.0f : 0.0f; }

    /** Off and silent: the module is skipped. */
    bool isOff() const noexcept { return gain == 0.0f && target == 0.0f; }

    /** On and fully in: the module's output passes as it is. */
    bool isOn() const noexcept { return gain == 1.0f && target == 1.0f; }

    float currentGain() const noexcept { return gain; }

    /** The gain for the next sample (takes its step first). */
    float next() noexcept
    {
        const float step = 1.0f / (float) length;
        gain = target > gain ? std::min (1.0f, gain + step) : std::max (0.0f, gain - step);
        return gain;
    }

    /** output = input + (output - input) * gain, sample by sample over the first
        numChannels channels of both (every channel takes the same gains). */
    void crossfade (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output, int numChannels) noexcept
    {
        mix (input, output, numChannels, false);
    }

    /** As crossfade, for a whole effect chain against its dry input: a dry sample that
        is not finite counts as silence while the gain is between 0 and 1, as the chain's
        own output would have it. */
    void crossfadeWithDry (const juce::AudioBuffer<float>& dry, juce::AudioBuffer<float>& output, int numChannels) noexcept
    {
        mix (dry, output, numChannels, true);
    }

    /** Moves on by numSamples steps, as if that many samples had used the gain. */
    void advance (int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            next();
    }

private:
    void mix (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output, int numChannels, bool silenceNonFinite) noexcept
    {
        const int channels = std::min ({ numChannels, input.getNumChannels(), output.getNumChannels() });
        const int samples = std::min (input.getNumSamples(), output.getNumSamples());
        const float start = gain;

        for (int ch = 0; ch < channels; ++ch)
        {
            gain = start;
            const float* in = input.getReadPointer (ch);
            float* out = output.getWritePointer (ch);

            for (int i = 0; i < samples; ++i)
            {
                const float x = silenceNonFinite && ! std::isfinite (in[i]) ? 0.0f : in[i];
                out[i] = x + (out[i] - x) * next();
            }
        }

        gain = start;
        advance (samples);
    }

    int length = 480;
    float gain = 0.0f;
    float target = 0.0f;
};
