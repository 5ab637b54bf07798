#include "dsp/BlockReverb.h"

#include <algorithm>
#include <cstring>

namespace
{
// juce::Reverb's tunings at 44.1 kHz, and the right side's extra length.
constexpr short combTunings[] = { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 };
constexpr short allPassTunings[] = { 556, 441, 341, 225 };
constexpr int stereoSpread = 23;

// JUCE_UNDENORMALISE, kept as an operation on the value: it rounds tiny values away,
// and the output must match juce::Reverb's bit for bit.
inline float undenormalised (float x) noexcept
{
    x += 0.1f;
    x -= 0.1f;
    return x;
}
}

void BlockReverb::DelayLine::setSize (int newSize)
{
    if (newSize != size)
    {
        index = 0;
        buffer.assign ((size_t) std::max (1, newSize), 0.0f);
        size = std::max (1, newSize);
    }

    clear();
}

void BlockReverb::DelayLine::read (float* destination, int n) const noexcept
{
    const int first = std::min (n, size - index);
    std::memcpy (destination, buffer.data() + index, sizeof (float) * (size_t) first);
    std::memcpy (destination + first, buffer.data(), sizeof (float) * (size_t) (n - first));
}

void BlockReverb::DelayLine::writeAndAdvance (const float* source, int n) noexcept
{
    const int first = std::min (n, size - index);
    std::memcpy (buffer.data() + index, source, sizeof (float) * (size_t) first);
    std::memcpy (buffer.data(), source + first, sizeof (float) * (size_t) (n - first));
    index += n;
    if (index >= size)
        index -= size;
}

BlockReverb::BlockReverb()
{
    setParameters (Parameters());
    setSampleRate (44100.0);
}

void BlockReverb::setParameters (const Parameters& newParams) noexcept
{
    const float wetScaleFactor = 3.0f;
    const float dryScaleFactor = 2.0f;

    const float wet = newParams.wetLevel * wetScaleFactor;
    dryGain.setTargetValue (newParams.dryLevel * dryScaleFactor);
    wetGain1.setTargetValue (0.5f * wet * (1.0f + newParams.width));
    wetGain2.setTargetValue (0.5f * wet * (1.0f - newParams.width));

    const bool frozen = newParams.freezeMode >= 0.5f;
    gain = frozen ? 0.0f : 0.015f;
    parameters = newParams;

    const float roomScaleFactor = 0.28f;
    const float roomOffset = 0.7f;
    const float dampScaleFactor = 0.4f;

    if (frozen)
    {
        damping.setTargetValue (0.0f);
        feedback.setTargetValue (1.0f);
    }
    else
    {
        damping.setTargetValue (parameters.damping * dampScaleFactor);
        feedback.setTargetValue (parameters.roomSize * roomScaleFactor + roomOffset);
    }
}

void BlockReverb::setSampleRate (double sampleRate)
{
    const int intSampleRate = (int) sampleRate;
    shortestLine = maxStretch;

    for (int i = 0; i < numCombs; ++i)
    {
        auto& left = combs[0][(size_t) i];
        auto& right = combs[1][(size_t) i];
        left.line.setSize ((intSampleRate * combTunings[i]) / 44100);
        right.line.setSize ((intSampleRate * (combTunings[i] + stereoSpread)) / 44100);
        left.last = right.last = 0.0f;
        shortestLine = std::min ({ shortestLine, left.line.size, right.line.size });
    }

    for (int i = 0; i < numAllPasses; ++i)
    {
        auto& left = allPasses[0][(size_t) i];
        auto& right = allPasses[1][(size_t) i];
        left.setSize ((intSampleRate * allPassTunings[i]) / 44100);
        right.setSize ((intSampleRate * (allPassTunings[i] + stereoSpread)) / 44100);
        shortestLine = std::min ({ shortestLine, left.size, right.size });
    }

    const double smoothTime = 0.01;
    damping.reset (sampleRate, smoothTime);
    feedback.reset (sampleRate, smoothTime);
    dryGain.reset (sampleRate, smoothTime);
    wetGain1.reset (sampleRate, smoothTime);
    wetGain2.reset (sampleRate, smoothTime);
}

void BlockReverb::reset() noexcept
{
    for (auto& side : combs)
        for (auto& comb : side)
        {
            comb.line.clear();
            comb.last = 0.0f;
        }

    for (auto& side : allPasses)
        for (auto& line : side)
            line.clear();
}

int BlockReverb::stretchLength (int remaining) const noexcept
{
    return std::min (remaining, shortestLine);
}

void BlockReverb::takeGlides (int n, bool stereo) noexcept
{
    auto& t = stretch;

    for (int i = 0; i < n; ++i)
    {
        t.damp[i] = damping.getNextValue();
        t.feedback[i] = feedback.getNextValue();
        t.dry[i] = dryGain.getNextValue();
        t.wet1[i] = wetGain1.getNextValue();
    }

    // juce::Reverb moves the second wet gain only in stereo.
    if (stereo)
        for (int i = 0; i < n; ++i)
            t.wet2[i] = wetGain2.getNextValue();

    for (int i = 0; i < n; ++i)
        t.oneMinusDamp[i] = 1.0f - t.damp[i];
}

namespace
{
// Four combs' values at one sample, one lane each.
using Lanes = float __attribute__ ((vector_size (16)));
constexpr int lanes = 4;

Lanes load (const float* p) noexcept
{
    Lanes v;
    std::memcpy (&v, p, sizeof (v));
    return v;
}

void store (float* p, Lanes v) noexcept
{
    std::memcpy (p, &v, sizeof (v));
}

// Four rows of four turned into four columns.
[[gnu::always_inline]] inline void transpose (Lanes& a, Lanes& b, Lanes& c, Lanes& d) noexcept
{
    const Lanes ab01 = __builtin_shufflevector (a, b, 0, 4, 1, 5);
    const Lanes ab23 = __builtin_shufflevector (a, b, 2, 6, 3, 7);
    const Lanes cd01 = __builtin_shufflevector (c, d, 0, 4, 1, 5);
    const Lanes cd23 = __builtin_shufflevector (c, d, 2, 6, 3, 7);
    a = __builtin_shufflevector (ab01, cd01, 0, 1, 4, 5);
    b = __builtin_shufflevector (ab01, cd01, 2, 3, 6, 7);
    c = __builtin_shufflevector (ab23, cd23, 0, 1, 4, 5);
    d = __builtin_shufflevector (ab23, cd23, 2, 3, 6, 7);
}

// Turns rows [4 q .. 4 q + 3][i .. i + 3] of a comb-by-sample array into
// columns [i .. i + 3][4 q .. 4 q + 3] of a sample-by-comb array, or back.
template <int RowLength, int ColumnLength>
[[gnu::always_inline]] inline void transposeBlock (const float (*from)[RowLength], float (*to)[ColumnLength], int row, int column) noexcept
{
    Lanes a = load (from[row] + column), b = load (from[row + 1] + column),
          c = load (from[row + 2] + column), d = load (from[row + 3] + column);
    transpose (a, b, c, d);
    store (to[column] + row, a);
    store (to[column + 1] + row, b);
    store (to[column + 2] + row, c);
    store (to[column + 3] + row, d);
}

Lanes undenormalised (Lanes x) noexcept
{
    x += 0.1f;
    x -= 0.1f;
    return x;
}
}

void BlockReverb::runCombs (int sides, int n) noexcept
{
    // Every comb of the sides, comb k being comb k % 8 of side k / 8; four to a vector.
    auto& t = stretch;
    const int used = sides * numCombs;
    const int rounded = (n + lanes - 1) / lanes * lanes;
    Lanes last[maxCombs / lanes];

    for (int k = 0; k < used; ++k)
    {
        const auto& comb = combs[(size_t) (k / numCombs)][(size_t) (k % numCombs)];
        comb.line.read (t.delayed[k], n);
        std::fill (t.delayed[k] + n, t.delayed[k] + rounded, 0.0f);
        last[k / lanes][k % lanes] = comb.last;
    }

    for (int k = 0; k < used; k += lanes)
        for (int i = 0; i < rounded; i += lanes)
            transposeBlock (t.delayed, t.delayedAt, k, i);

    // The loops' low-pass memories, advanced together sample by sample: each lane is
    // exactly juce::Reverb's comb.
    for (int i = 0; i < n; ++i)
    {
        const float oneMinusDamp = t.oneMinusDamp[i], damp = t.damp[i], feedbackGain = t.feedback[i], x = t.input[i];

        for (int k = 0; k < used; k += lanes)
        {
            const int q = k / lanes;
            last[q] = undenormalised (load (t.delayedAt[i] + k) * oneMinusDamp + last[q] * damp);
            store (t.writtenAt[i] + k, undenormalised (x + last[q] * feedbackGain));
        }
    }

    for (int k = 0; k < used; k += lanes)
        for (int i = 0; i < rounded; i += lanes)
            transposeBlock (t.writtenAt, t.written, i, k);

    for (int k = 0; k < used; ++k)
    {
        auto& comb = combs[(size_t) (k / numCombs)][(size_t) (k % numCombs)];
        comb.line.writeAndAdvance (t.written[k], n);
        comb.last = last[k / lanes][k % lanes];
    }

    // Each side's combs summed in juce::Reverb's order.
    for (int side = 0; side < sides; ++side)
    {
        float* output = t.out[side];

        for (int i = 0; i < n; ++i)
            output[i] = 0.0f;

        for (int j = 0; j < numCombs; ++j)
            for (int i = 0; i < n; ++i)
                output[i] += t.delayed[side * numCombs + j][i];
    }
}

void BlockReverb::runAllPasses (int side, float* samples, int n) noexcept
{
    float* delayed = stretch.allPassDelayed;
    float* written = stretch.allPassWritten;

    for (auto& line : allPasses[(size_t) side])
    {
        line.read (delayed, n);

        for (int i = 0; i < n; ++i)
        {
            written[i] = undenormalised (samples[i] + delayed[i] * 0.5f);
            samples[i] = delayed[i] - samples[i];
        }

        line.writeAndAdvance (written, n);
    }
}

void BlockReverb::processStereo (float* left, float* right, int numSamples) noexcept
{
    auto& t = stretch;

    for (int start = 0; start < numSamples;)
    {
        const int n = stretchLength (numSamples - start);
        float* l = left + start;
        float* r = right + start;

        takeGlides (n, true);

        for (int i = 0; i < n; ++i)
            t.input[i] = (l[i] + r[i]) * gain;

        runCombs (numSides, n);
        runAllPasses (0, t.out[0], n);
        runAllPasses (1, t.out[1], n);

        for (int i = 0; i < n; ++i)
        {
            const float wetLeft = t.out[0][i], wetRight = t.out[1][i];
            l[i] = wetLeft * t.wet1[i] + wetRight * t.wet2[i] + l[i] * t.dry[i];
            r[i] = wetRight * t.wet1[i] + wetLeft * t.wet2[i] + r[i] * t.dry[i];
        }

        start += n;
    }
}

void BlockReverb::processMono (float* samples, int numSamples) noexcept
{
    auto& t = stretch;

    for (int start = 0; start < numSamples;)
    {
        const int n = stretchLength (numSamples - start);
        float* x = samples + start;

        takeGlides (n, false);

        for (int i = 0; i < n; ++i)
            t.input[i] = x[i] * gain;

        runCombs (1, n);
        runAllPasses (0, t.out[0], n);

        for (int i = 0; i < n; ++i)
            x[i] = t.out[0][i] * t.wet1[i] + x[i] * t.dry[i];

        start += n;
    }
}
