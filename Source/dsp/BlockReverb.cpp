/*
 * Reproduces juce::Reverb a stretch of samples at a time. Each process call splits the buffer into
 * stretches that end no later than any delay line's end. For each stretch it fills per-sample
 * glide arrays and feeds the scaled input through all the combs. The combs run four to a vector,
 * with transposes between line-major and sample-major layouts. Each side's sum then passes through
 * that side's allpasses in series before being mixed with the dry signal. setSampleRate allocates
 * and sizes every line; the constructor runs it at 44.1 kHz, and it must be called again for any
 * other rate.
 */
#include "dsp/BlockReverb.h"

#include <algorithm>
#include <cstring>

namespace
{
// juce::Reverb's tunings at 44.1 kHz, and the right side's extra length.
constexpr short combTunings[] = { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 };
constexpr short allPassTunings[] = { 556, 441, 341, 225 };
// The right side's lines are this much longer before scaling. At 48 kHz, for example, comb 0 is
// 48000 * 1116 / 44100 = 1214 samples on the left and 48000 * 1139 / 44100 = 1239 on the right.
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
    // The buffer is reallocated only when the size changes; the line is cleared either way. A size
    // below 1 becomes 1, and the slack samples after the end stay zero.
    if (newSize != size)
    {
        index = 0;
        size = std::max (1, newSize);
        buffer.assign ((size_t) (size + slack), 0.0f);
    }

    clear();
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

    // The wet level is scaled by 3, then split by width. With a wet level of 0.33, width 1 gives
    // wet1 = 0.99 and wet2 = 0, which means no crossfeed; width 0 gives 0.495 for each.
    const float wet = newParams.wetLevel * wetScaleFactor;
    dryGain.setTargetValue (newParams.dryLevel * dryScaleFactor);
    wetGain1.setTargetValue (0.5f * wet * (1.0f + newParams.width));
    wetGain2.setTargetValue (0.5f * wet * (1.0f - newParams.width));

    // Freeze cuts the input gain to zero, sets feedback to 1 and sets damping to 0, so the tail
    // already in the combs circulates unchanged.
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
        // Room size 0..1 maps to feedback 0.7..0.98; for example, 0.5 gives 0.84.
        feedback.setTargetValue (parameters.roomSize * roomScaleFactor + roomOffset);
    }
}

void BlockReverb::jumpToTargets() noexcept
{
    for (auto* value : { &damping, &feedback, &dryGain, &wetGain1, &wetGain2 })
        value->setCurrentAndTargetValue (value->getTargetValue());
}

void BlockReverb::setSampleRate (double sampleRate)
{
    // The rate is truncated to an integer, and each length is computed as a product followed by an
    // integer division by 44100, giving the same lengths as juce::Reverb.
    const int intSampleRate = (int) sampleRate;

    for (int i = 0; i < numCombs; ++i)
    {
        auto& left = combs[0][(size_t) i];
        auto& right = combs[1][(size_t) i];
        left.line.setSize ((intSampleRate * combTunings[i]) / 44100);
        right.line.setSize ((intSampleRate * (combTunings[i] + stereoSpread)) / 44100);
        left.last = right.last = 0.0f;
    }

    for (int i = 0; i < numAllPasses; ++i)
    {
        auto& left = allPasses[0][(size_t) i];
        auto& right = allPasses[1][(size_t) i];
        left.setSize ((intSampleRate * allPassTunings[i]) / 44100);
        right.setSize ((intSampleRate * (allPassTunings[i] + stereoSpread)) / 44100);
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

int BlockReverb::stretchLength (int remaining, int sides) const noexcept
{
    // No line may wrap inside a stretch, and every delay is longer than one: a stretch
    // only reads what earlier ones wrote.
    int n = std::min (remaining, maxStretch);

    for (int side = 0; side < sides; ++side)
    {
        for (const auto& comb : combs[(size_t) side])
            n = std::min (n, comb.line.untilEnd());

        for (const auto& line : allPasses[(size_t) side])
            n = std::min ({ n, line.untilEnd(), line.size });
    }

    return n;
}

void BlockReverb::takeGlides (int n, bool stereo) noexcept
{
    auto& t = stretch;

    for (int i = 0; i < n; ++i)
    {
        // Each smoother is stepped once per sample, in this order, so the gain applied to every
        // sample matches juce::Reverb's.
        t.damp[i] = damping.getNextValue();
        t.feedback[i] = feedback.getNextValue();
        t.dry[i] = dryGain.getNextValue();
        t.wet1[i] = wetGain1.getNextValue();
    }

    // juce::Reverb moves the second wet gain only in stereo.
    if (stereo)
        for (int i = 0; i < n; ++i)
            t.wet2[i] = wetGain2.getNextValue();

    // Precomputed once per sample so the vector loop in runCombs does not recompute it for every
    // group of combs.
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
    // Interleaves pairs, then pairs of pairs. For example, ab01 = a0 b0 a1 b1 and cd01 = c0 d0 c1
    // d1, so a becomes a0 b0 c0 d0, which is element 0 of each input.
    const Lanes ab01 = __builtin_shufflevector (a, b, 0, 4, 1, 5);
    const Lanes ab23 = __builtin_shufflevector (a, b, 2, 6, 3, 7);
    const Lanes cd01 = __builtin_shufflevector (c, d, 0, 4, 1, 5);
    const Lanes cd23 = __builtin_shufflevector (c, d, 2, 6, 3, 7);
    a = __builtin_shufflevector (ab01, cd01, 0, 1, 4, 5);
    b = __builtin_shufflevector (ab01, cd01, 2, 3, 6, 7);
    c = __builtin_shufflevector (ab23, cd23, 0, 1, 4, 5);
    d = __builtin_shufflevector (ab23, cd23, 2, 3, 6, 7);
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
    // used is 8 in mono and 16 in stereo. For n = 10, whole = 8 and rounded = 12; the two extra
    // lanes fall within the four samples of slack.
    const int used = sides * numCombs;
    const int whole = n / lanes * lanes;
    const int rounded = (n + lanes - 1) / lanes * lanes;
    float* lines[maxCombs] {};
    // Zero-initialised, so in mono the unused vectors of the last values start from zero and are
    // never written back to any comb.
    float lastValues[maxCombs] {};
    Lanes last[maxCombs / lanes];

    for (int k = 0; k < used; ++k)
    {
        auto& comb = combs[(size_t) (k / numCombs)][(size_t) (k % numCombs)];
        lines[k] = comb.line.now();
        lastValues[k] = comb.last;
    }

    for (int q = 0; q < maxCombs / lanes; ++q)
        last[q] = load (lastValues + lanes * q);

    // Each side's combs summed in juce::Reverb's order, four samples at a time, before
    // the lines are written (past the stretch only lanes that are never used).
    for (int side = 0; side < sides; ++side)
    {
        for (int i = 0; i < rounded; i += lanes)
        {
            // A comb's output is its delayed value before this sample's write, so the sums can be
            // taken from the lines before the recursion runs. Each lane is one sample, and the
            // combs are added in order 0 to 7, matching juce::Reverb's summation order.
            Lanes sum {};
            for (int j = 0; j < numCombs; ++j)
                sum += load (lines[side * numCombs + j] + i);
            store (t.out[side] + i, sum);
        }
    }

    // Turned four samples at a time; the last four may read past the stretch (into the
    // line or its slack) for lanes that are never used.
    for (int k = 0; k < used; k += lanes)
    {
        for (int i = 0; i < rounded; i += lanes)
        {
            Lanes a = load (lines[k] + i), b = load (lines[k + 1] + i), c = load (lines[k + 2] + i), d = load (lines[k + 3] + i);
            transpose (a, b, c, d);
            store (t.delayedAt[i] + k, a);
            store (t.delayedAt[i + 1] + k, b);
            store (t.delayedAt[i + 2] + k, c);
            store (t.delayedAt[i + 3] + k, d);
        }
    }

    // The loops' low-pass memories, advanced together sample by sample: each lane is
    // exactly juce::Reverb's comb.
    for (int i = 0; i < n; ++i)
    {
        // Each lane follows juce::Reverb's comb: last = delayed * (1 - damp) + last * damp, then
        // the line takes input + last * feedback.
        const float oneMinusDamp = t.oneMinusDamp[i], damp = t.damp[i], feedbackGain = t.feedback[i], x = t.input[i];

        for (int k = 0; k < used; k += lanes)
        {
            const int q = k / lanes;
            last[q] = undenormalised (load (t.delayedAt[i] + k) * oneMinusDamp + last[q] * damp);
            store (t.writtenAt[i] + k, undenormalised (x + last[q] * feedbackGain));
        }
    }

    // Written back in place, four samples at a time and the rest one by one, never
    // past the stretch.
    for (int k = 0; k < used; k += lanes)
    {
        for (int i = 0; i < whole; i += lanes)
        {
            Lanes a = load (t.writtenAt[i] + k), b = load (t.writtenAt[i + 1] + k),
                  c = load (t.writtenAt[i + 2] + k), d = load (t.writtenAt[i + 3] + k);
            transpose (a, b, c, d);
            store (lines[k] + i, a);
            store (lines[k + 1] + i, b);
            store (lines[k + 2] + i, c);
            store (lines[k + 3] + i, d);
        }

        // The tail of n that is not a multiple of four is written one sample at a time, so no
        // write reaches past the stretch into the slack or the next span.
        for (int i = whole; i < n; ++i)
            for (int l = 0; l < lanes; ++l)
                lines[k + l][i] = t.writtenAt[i][k + l];
    }

    for (int q = 0; q < maxCombs / lanes; ++q)
        store (lastValues + lanes * q, last[q]);

    for (int k = 0; k < used; ++k)
    {
        auto& comb = combs[(size_t) (k / numCombs)][(size_t) (k % numCombs)];
        // The index moves on by the stretch length, and the low-pass memory is saved for the next
        // stretch.
        comb.line.advance (n);
        comb.last = lastValues[k];
    }
}

void BlockReverb::runAllPasses (int side, float* samples, int n) noexcept
{
    for (auto& line : allPasses[(size_t) side])
    {
        float* __restrict delayed = line.now();
        float* __restrict x = samples;

        for (int i = 0; i < n; ++i)
        {
            // juce::Reverb's allpass: the line takes input + buffered * 0.5 and the output is
            // buffered - input. Reading before writing at the same index is what makes the delay
            // exactly the line's length.
            const float buffered = delayed[i];
            delayed[i] = undenormalised (x[i] + buffered * 0.5f);
            x[i] = buffered - x[i];
        }

        line.advance (n);
    }
}

void BlockReverb::processStereo (float* left, float* right, int numSamples) noexcept
{
    auto& t = stretch;

    for (int start = 0; start < numSamples;)
    {
        const int n = stretchLength (numSamples - start, numSides);
        float* l = left + start;
        float* r = right + start;

        takeGlides (n, true);

        // Both sides' combs share one input, the sum of left and right scaled by gain: 0.015
        // normally and 0 when frozen.
        for (int i = 0; i < n; ++i)
            t.input[i] = (l[i] + r[i]) * gain;

        runCombs (numSides, n);
        runAllPasses (0, t.out[0], n);
        runAllPasses (1, t.out[1], n);

        for (int i = 0; i < n; ++i)
        {
            const float wetLeft = t.out[0][i], wetRight = t.out[1][i];
            // Each output mixes its own side's wet signal by wet1, the other side's by wet2, and
            // its dry input by dry, all read per sample from the glides.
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
        const int n = stretchLength (numSamples - start, 1);
        float* x = samples + start;

        takeGlides (n, false);

        for (int i = 0; i < n; ++i)
            t.input[i] = x[i] * gain;

        runCombs (1, n);
        runAllPasses (0, t.out[0], n);

        // In mono only wet1 and dry apply; wet2 was not advanced in takeGlides.
        for (int i = 0; i < n; ++i)
            x[i] = t.out[0][i] * t.wet1[i] + x[i] * t.dry[i];

        start += n;
    }
}
