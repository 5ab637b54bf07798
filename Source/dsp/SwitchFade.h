#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

/** A module's on/off switch as a gain that fades instead of stepping: 0 when off, 1 when
    on, moving by 1 / length a sample towards the switch's position (length: 10 ms at the
    current rate, rounded) and taking its step before each sample uses it. The fade is
    counted in whole steps, so the gain is exactly 0 or 1 after exactly length steps,
    and once there it stays. While the gain is strictly between 0 and 1 the module runs
    and its output is crossfaded with its input; a switch flipped back mid-fade turns
    round from where the gain is. */
class SwitchFade
{
public:
    static constexpr double fadeSeconds = 0.01;

    /** The fade length for the rate; the gain keeps its end (a fade under way ends). */
    void prepare (double sampleRate) noexcept
    {
        length = std::max (1, (int) std::lround (sampleRate * fadeSeconds));
        steps = on ? length : 0;
    }

    /** The switch's position, faded to. */
    void set (bool switchedOn) noexcept { on = switchedOn; }

    /** The switch's position, at once (after prepare, there is nothing to fade from). */
    void jump (bool switchedOn) noexcept
    {
        on = switchedOn;
        steps = on ? length : 0;
    }

    /** Off and silent: the module is skipped. */
    bool isOff() const noexcept { return steps == 0 && ! on; }

    /** On and fully in: the module's output passes as it is. */
    bool isOn() const noexcept { return steps == length && on; }

    float currentGain() const noexcept { return gainAt (steps); }

    /** The gain for the next sample (takes its step first). */
    float next() noexcept
    {
        steps = stepFrom (steps);
        return gainAt (steps);
    }

    /** output = input + (output - input) * gain, sample by sample over the first
        numChannels channels of both (every channel takes the same gains); where the gain
        has arrived at 1 the output stays as it is, at 0 the input passes as it is. */
    void crossfade (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output, int numChannels) noexcept
    {
        mix (input, output, numChannels, false);
    }

    /** As crossfade, for a whole effect chain against its dry input: a dry sample that
        is not finite counts as silence while the gain is strictly between 0 and 1, as
        the chain's own output would have it; at 0 it passes as it is. */
    void crossfadeWithDry (const juce::AudioBuffer<float>& dry, juce::AudioBuffer<float>& output, int numChannels) noexcept
    {
        mix (dry, output, numChannels, true);
    }

    /** Moves on by numSamples steps, as if that many samples had used the gain. */
    void advance (int numSamples) noexcept
    {
        const int room = on ? length - steps : steps;
        const int taken = std::min (std::max (0, numSamples), room);
        steps += on ? taken : -taken;
    }

private:
    int stepFrom (int from) const noexcept
    {
        if (on)
            return std::min (length, from + 1);
        return std::max (0, from - 1);
    }

    float gainAt (int stepCount) const noexcept { return (float) stepCount / (float) length; }

    void mix (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output, int numChannels, bool silenceNonFinite) noexcept
    {
        const int channels = std::min ({ numChannels, input.getNumChannels(), output.getNumChannels() });
        const int samples = std::min (input.getNumSamples(), output.getNumSamples());

        // The samples before the fade arrives; the rest take the end as it is.
        const int fading = std::min (samples, on ? length - steps : steps);

        for (int ch = 0; ch < channels; ++ch)
        {
            const float* in = input.getReadPointer (ch);
            float* out = output.getWritePointer (ch);
            int k = steps;

            for (int i = 0; i < fading; ++i)
            {
                k = stepFrom (k);

                if (k == length)
                    continue;

                if (k == 0)
                {
                    out[i] = in[i];
                    continue;
                }

                const float g = gainAt (k);
                const float x = silenceNonFinite && ! std::isfinite (in[i]) ? 0.0f : in[i];
                out[i] = x + (out[i] - x) * g;
            }

            if (! on)
                std::copy (in + fading, in + samples, out + fading);
        }

        advance (samples);
    }

    int length = 480;
    int steps = 0; // how far the gain is on its way from 0 to 1, in steps of 1 / length
    bool on = false;
};
