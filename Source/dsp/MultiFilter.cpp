#include "dsp/MultiFilter.h"

#include <algorithm>
#include <cmath>

void MultiFilter::prepare (double newSampleRate, int numChannels)
{
    sampleRate = newSampleRate;
    states.assign ((size_t) std::max (0, numChannels), State {});
    setParams ((float) std::min (1500.0, 0.49 * sampleRate), 0.7f, 0.0f);
}

void MultiFilter::setParams (float cutoffHz, float q, float morph) noexcept
{
    if (! (std::isfinite (cutoffHz) && std::isfinite (q) && std::isfinite (morph)))
        return;

    const double fc = cutoffHz < 20.0f ? 20.0 : std::min ((double) cutoffHz, 0.49 * sampleRate);

    g = (float) std::tan (juce::MathConstants<double>::pi * fc / sampleRate);
    k = q < 0.5f ? 2.0f : 1.0f / std::min (q, 12.0f);
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
    blend = std::max (0.0f, morph);
}

float MultiFilter::resonanceToQ (float resonance) noexcept
{
    return resonance < 0.0f ? 0.5f : std::min (resonance, 1.0f) * 9.5f + 0.5f;
}

void MultiFilter::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const int numChannels = std::min (buffer.getNumChannels(), (int) states.size());
    const int numSamples = buffer.getNumSamples();

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* data = buffer.getWritePointer (ch);
        float ic1eq = states[(size_t) ch].ic1eq;
        float ic2eq = states[(size_t) ch].ic2eq;

        for (int i = 0; i < numSamples; ++i)
        {
            const float x = data[i];
            const float d = x - ic2eq;
            const float band = a1 * ic1eq + a2 * d;
            const float low = ic2eq + a2 * ic1eq + a3 * d;
            ic1eq = 2.0f * band - ic1eq;
            ic2eq = 2.0f * low - ic2eq;
            const float high = x - k * band - low;

            data[i] = blend < 0.5f ? low + 2.0f * blend * (band - low)
                                   : band + (2.0f * blend - 1.0f) * (high - band);
        }

        // One NaN or infinity would stay in the integrators for ever: start clean instead.
        if (! (std::isfinite (ic1eq) && std::isfinite (ic2eq)))
            ic1eq = ic2eq = 0.0f;

        states[(size_t) ch] = { ic1eq, ic2eq };
    }
}
