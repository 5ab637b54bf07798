/*
 * Implements the filter declared in the header. setParams stores the targets and computes the
 * coefficients for them at once. process begins three glides (cutoff as log2 Hz, Q, blend), runs
 * either the steady or the gliding path, finishes the glides and then clears any state that went
 * non-finite. The gliding path recomputes coefficients once per 32-sample piece, and its last
 * piece uses the stored target set exactly. Both paths feed filterSpan, which runs tick over pairs
 * of channels side by side.
 */
#include "dsp/MultiFilter.h"

#include <algorithm>
#include <cmath>

void MultiFilter::prepare (double newSampleRate, int numChannels)
{
    sampleRate = newSampleRate;
    states.assign ((size_t) std::max (0, numChannels), State {});
    // setParams also computes g, k and a1..a3, so the filter has a valid response before any call
    // from outside; the limit keeps very low sample rates below Nyquist.
    setParams ((float) std::min (1500.0, 0.49 * sampleRate), 0.7f, 0.0f);

    // The default is where the first block starts: the first settings apply at once.
    for (auto* glide : { &cutoffGlide, &qGlide, &blendGlide })
        glide->restart();
}

float MultiFilter::integratorGain (float cutoffHz, double sampleRate) noexcept
{
    // Cutoffs under 20 Hz become 20 Hz. At 48 kHz a 1500 Hz cutoff gives tan(pi * 1500 / 48000) =
    // tan(0.0982), about 0.0985.
    const double fc = cutoffHz < 20.0f ? 20.0 : std::min ((double) cutoffHz, 0.49 * sampleRate);
    return (float) std::tan (juce::MathConstants<double>::pi * fc / sampleRate);
}

float MultiFilter::damping (float q) noexcept
{
    // The default Q of 0.7 gives k = 1 / 0.7, about 1.43; a Q below 0.5 gives the largest damping,
    // 2.
    return q < 0.5f ? 2.0f : 1.0f / std::min (q, 12.0f);
}

MultiFilter::Coefficients MultiFilter::coefficientsFor (float cutoffHz, float q) const noexcept
{
    Coefficients c;
    c.g = integratorGain (cutoffHz, sampleRate);
    c.k = damping (q);
    // a1..a3 are the trapezoidal solve's factors: g, g^2 and the damping all go into one shared
    // divisor.
    c.a1 = 1.0f / (1.0f + c.g * (c.g + c.k));
    c.a2 = c.g * c.a1;
    c.a3 = c.g * c.a2;
    return c;
}

void MultiFilter::setCoefficients (const Coefficients& c) noexcept
{
    g = c.g;
    k = c.k;
    a1 = c.a1;
    a2 = c.a2;
    a3 = c.a3;
}

void MultiFilter::setParams (float cutoffHz, float q, float morph) noexcept
{
    if (! (std::isfinite (cutoffHz) && std::isfinite (q) && std::isfinite (morph)))
        return;

    cutoffTarget = cutoffHz;
    qTarget = q;
    setCoefficients (coefficientsFor (cutoffHz, q));
    // A negative morph counts as 0, the low-pass end.
    blend = std::max (0.0f, morph);
}

float MultiFilter::resonanceToQ (float resonance) noexcept
{
    // A resonance of 0.5 gives 0.5 * 9.5 + 0.5 = 5.25.
    return resonance < 0.0f ? 0.5f : std::min (resonance, 1.0f) * 9.5f + 0.5f;
}

void MultiFilter::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const int numChannels = std::min (buffer.getNumChannels(), (int) states.size());
    const int numSamples = buffer.getNumSamples();

    // The cutoff glides in octaves: a sweep spends as long on each octave.
    const bool cutoffMoves = cutoffGlide.begin (std::log2 (std::max (cutoffTarget, 20.0f)), numSamples);
    const bool qMoves = qGlide.begin (qTarget, numSamples);
    const bool blendMoves = blendGlide.begin (blend, numSamples);

    if (cutoffMoves || qMoves || blendMoves)
        processGliding (buffer, numChannels);
    else
        processSteady (buffer, numChannels);

    cutoffGlide.finish();
    qGlide.finish();
    blendGlide.finish();

    // This comes after the glides finish, so a cleared state starts the next block from zero with
    // the settings already reached.
    for (auto& state : states)
    {
        // One NaN or infinity would stay in the integrators for ever: start clean instead.
        if (! (std::isfinite (state.ic1eq) && std::isfinite (state.ic2eq)))
            state = {};
    }
}

namespace
{
inline float tick (MultiFilter::State& s, float x, float k, float a1, float a2, float a3, float blend) noexcept
{
    const float d = x - s.ic2eq;
    const float band = a1 * s.ic1eq + a2 * d;
    const float low = s.ic2eq + a2 * s.ic1eq + a3 * d;
    s.ic1eq = 2.0f * band - s.ic1eq;
    s.ic2eq = 2.0f * low - s.ic2eq;
    const float high = x - k * band - low;

    // A blend of 0.25 gives the midpoint of low and band; 0.75 gives the midpoint of band and
    // high.
    return blend < 0.5f ? low + 2.0f * blend * (band - low)
                        : band + (2.0f * blend - 1.0f) * (high - band);
}

// Each sample waits for the last one's integrators, so a channel alone leaves the CPU
// mostly idle: two channels go through the same loop, their chains side by side.
template <typename Blend>
void filterSpan (float* const* data, MultiFilter::State* states, int numChannels, int start, int end,
                 float k, float a1, float a2, float a3, Blend&& blendAt) noexcept
{
    int ch = 0;

    for (; ch + 1 < numChannels; ch += 2)
    {
        float* left = data[ch];
        float* right = data[ch + 1];
        // The states are copied into locals for the span and written back after it.
        auto sl = states[ch], sr = states[ch + 1];

        for (int i = start; i < end; ++i)
        {
            // The blend is worked out once per sample and shared by both channels of the pair.
            const float blend = blendAt (i);
            left[i] = tick (sl, left[i], k, a1, a2, a3, blend);
            right[i] = tick (sr, right[i], k, a1, a2, a3, blend);
        }

        states[ch] = sl;
        states[ch + 1] = sr;
    }

    // An odd last channel, or a mono buffer, runs alone.
    for (; ch < numChannels; ++ch)
    {
        float* x = data[ch];
        auto s = states[ch];

        for (int i = start; i < end; ++i)
            x[i] = tick (s, x[i], k, a1, a2, a3, blendAt (i));

        states[ch] = s;
    }
}
}

void MultiFilter::processSteady (juce::AudioBuffer<float>& buffer, int numChannels) noexcept
{
    filterSpan (buffer.getArrayOfWritePointers(), states.data(), numChannels, 0, buffer.getNumSamples(),
                k, a1, a2, a3, [b = blend] (int) { return b; });
}

void MultiFilter::processGliding (juce::AudioBuffer<float>& buffer, int numChannels) noexcept
{
    const int numSamples = buffer.getNumSamples();
    const Coefficients target { g, k, a1, a2, a3 };

    for (int start = 0; start < numSamples; start += coefficientPiece)
    {
        const int end = std::min (numSamples, start + coefficientPiece);
        // In a 128-sample block the pieces end at 31, 63 and 95 and use the glided values there,
        // turned back into Hz by exp2. The last piece takes the target coefficients as they are,
        // so the block ends on exactly what setParams computed.
        const auto c = end == numSamples ? target : coefficientsFor (std::exp2 (cutoffGlide.at (end - 1)), qGlide.at (end - 1));

        // The last sample takes blend itself rather than the glide's own arithmetic for it, and
        // max keeps a glided value from going below 0.
        filterSpan (buffer.getArrayOfWritePointers(), states.data(), numChannels, start, end, c.k, c.a1, c.a2, c.a3,
                    [this, numSamples] (int i) { return i == numSamples - 1 ? blend : std::max (0.0f, blendGlide.at (i)); });
    }
}
