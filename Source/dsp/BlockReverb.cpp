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

void BlockReverb::takeGlides (Glides& g, int n, bool stereo) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        g.damp[i] = damping.getNextValue();
        g.feedback[i] = feedback.getNextValue();
        g.dry[i] = dryGain.getNextValue();
        g.wet1[i] = wetGain1.getNextValue();
    }

    // juce::Reverb moves the second wet gain only in stereo.
    if (stereo)
        for (int i = 0; i < n; ++i)
            g.wet2[i] = wetGain2.getNextValue();

    for (int i = 0; i < n; ++i)
        g.oneMinusDamp[i] = 1.0f - g.damp[i];
}

void BlockReverb::runCombs (int side, const float* input, const Glides& g, int n, float* output) noexcept
{
    auto& sideCombs = combs[(size_t) side];

    // What each comb's line gives out during the stretch: written before it began.
    float delayed[numCombs][maxStretch];
    float written[numCombs][maxStretch];
    float last[numCombs];

    for (int j = 0; j < numCombs; ++j)
    {
        sideCombs[(size_t) j].line.read (delayed[j], n);
        last[j] = sideCombs[(size_t) j].last;
    }

    // The eight loops' low-pass memories, advanced together sample by sample.
    for (int i = 0; i < n; ++i)
    {
        const float oneMinusDamp = g.oneMinusDamp[i], damp = g.damp[i], feedbackGain = g.feedback[i], x = input[i];

        for (int j = 0; j < numCombs; ++j)
        {
            last[j] = undenormalised (delayed[j][i] * oneMinusDamp + last[j] * damp);
            written[j][i] = undenormalised (x + last[j] * feedbackGain);
        }
    }

    for (int j = 0; j < numCombs; ++j)
    {
        sideCombs[(size_t) j].line.writeAndAdvance (written[j], n);
        sideCombs[(size_t) j].last = last[j];
    }

    // The combs' outputs summed in juce::Reverb's order.
    for (int i = 0; i < n; ++i)
        output[i] = 0.0f;

    for (int j = 0; j < numCombs; ++j)
        for (int i = 0; i < n; ++i)
            output[i] += delayed[j][i];
}

void BlockReverb::runAllPasses (int side, float* samples, int n) noexcept
{
    float delayed[maxStretch], written[maxStretch];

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
    Glides g;
    float input[maxStretch], outL[maxStretch], outR[maxStretch];

    for (int start = 0; start < numSamples;)
    {
        const int n = stretchLength (numSamples - start);
        float* l = left + start;
        float* r = right + start;

        takeGlides (g, n, true);

        for (int i = 0; i < n; ++i)
            input[i] = (l[i] + r[i]) * gain;

        runCombs (0, input, g, n, outL);
        runCombs (1, input, g, n, outR);
        runAllPasses (0, outL, n);
        runAllPasses (1, outR, n);

        for (int i = 0; i < n; ++i)
        {
            const float wetLeft = outL[i], wetRight = outR[i];
            l[i] = wetLeft * g.wet1[i] + wetRight * g.wet2[i] + l[i] * g.dry[i];
            r[i] = wetRight * g.wet1[i] + wetLeft * g.wet2[i] + r[i] * g.dry[i];
        }

        start += n;
    }
}

void BlockReverb::processMono (float* samples, int numSamples) noexcept
{
    Glides g;
    float input[maxStretch], out[maxStretch];

    for (int start = 0; start < numSamples;)
    {
        const int n = stretchLength (numSamples - start);
        float* x = samples + start;

        takeGlides (g, n, false);

        for (int i = 0; i < n; ++i)
            input[i] = x[i] * gain;

        runCombs (0, input, g, n, out);
        runAllPasses (0, out, n);

        for (int i = 0; i < n; ++i)
            x[i] = out[i] * g.wet1[i] + x[i] * g.dry[i];

        start += n;
    }
}
