#include "dsp/ReverbDelay.h"

#include "modulation/TendraMod.h"

#include <algorithm>
#include <cmath>
#include <utility>

void ReverbDelay::prepare (double newSampleRate, int numChannels)
{
    sampleRate = newSampleRate;
    delayLength = (int) (sampleRate * 1.2) + 4;
    buffers.assign ((size_t) juce::jlimit (0, maxChannels, numChannels), std::vector<float> ((size_t) delayLength, 0.0f));
    writeIndex = 0;
    damp = {};
    reverb.setSampleRate (sampleRate);
    reverb.reset();

    crossfadeLength = std::max (1, (int) std::lround (sampleRate * crossfadeSeconds));
    crossfadeLeft = 0;
    restarting = true;
    feedbackGlide.restart();
    mixGlide.restart();
}

void ReverbDelay::jumpToNextSettings() noexcept
{
    restarting = true;
    feedbackGlide.restart();
    mixGlide.restart();
}

double ReverbDelay::delayTimeMs (bool sync, float freeMs, float division, double bpm) noexcept
{
    if (! sync)
        return freeMs;

    const int item = division > 0.0f ? (int) std::min (division, (float) (TendraMod::numDivisions - 1)) : 0;
    return TendraMod::divisionBeats (item) * 60000.0 / bpm;
}

void ReverbDelay::setParams (double delayMs, float feedbackAmount, float delayMix, float roomSize, float reverbMix) noexcept
{
    if (! (std::isfinite (delayMs) && std::isfinite (feedbackAmount) && std::isfinite (delayMix)
           && std::isfinite (roomSize) && std::isfinite (reverbMix)))
        return;

    const double longest = std::max (1.0, (double) delayLength - 2.0);
    requestedDelay = (float) juce::jlimit (1.0, longest, delayMs * sampleRate * 0.001);

    const bool first = std::exchange (restarting, false);

    if (first)
    {
        delaySamples = requestedDelay;
        crossfadeLeft = 0;
    }

    feedback = juce::jlimit (0.0f, maxFeedback, feedbackAmount);
    wetMix = juce::jlimit (0.0f, 1.0f, delayMix);

    juce::Reverb::Parameters p;
    p.roomSize = juce::jlimit (0.0f, 1.0f, roomSize);
    p.damping = reverbDamping;
    p.wetLevel = juce::jlimit (0.0f, 1.0f, reverbMix);
    // juce::Reverb doubles its dry level; halve it so that reverb mix 0 is unity gain
    // rather than +6 dB, and the mix is a crossfade as its name says.
    p.dryLevel = (1.0f - p.wetLevel) * 0.5f;
    p.width = 1.0f;
    p.freezeMode = 0.0f;

    // After prepare the reverb starts at its first settings, not gliding from before.
    if (first)
        reverb.jumpTo (p);
    else
        reverb.setParameters (p);
}

ReverbDelay::Tap ReverbDelay::readPosition (float delay) const noexcept
{
    // In double, so a read position just below 0 cannot round up to the line's end.
    double r = writeIndex - (double) delay;
    while (r < 0.0)
        r += delayLength;

    Tap tap;
    tap.i0 = (int) r;
    tap.i1 = tap.i0 + 1 == delayLength ? 0 : tap.i0 + 1;
    tap.f = (float) (r - tap.i0);
    return tap;
}

int ReverbDelay::activeChannels (const juce::AudioBuffer<float>& buffer) const noexcept
{
    return std::min (buffer.getNumChannels(), (int) buffers.size());
}

void ReverbDelay::processDelay (juce::AudioBuffer<float>& buffer) noexcept
{
    if (delayLength <= 0)
        return;

    const int numChannels = activeChannels (buffer);
    const int numSamples = buffer.getNumSamples();
    const bool feedbackGlides = feedbackGlide.begin (feedback, numSamples);
    const bool mixGlides = mixGlide.begin (wetMix, numSamples);
    float* data[maxChannels] {};
    float* lines[maxChannels] {};

    for (int c = 0; c < numChannels; ++c)
    {
        data[c] = buffer.getWritePointer (c);
        lines[c] = buffers[(size_t) c].data();
    }

    // One sample of the loop on every channel, reading the line at tap.
    auto runSample = [&] (int i, const Tap& tap, const Tap* oldTap, float newWeight) noexcept
    {
        const float loopGain = feedbackGlides ? feedbackGlide.at (i) : feedback;
        const float mix = mixGlides ? mixGlide.at (i) : wetMix;

        for (int c = 0; c < numChannels; ++c)
        {
            float* b = lines[c];
            const float x = data[c][i];

            float delayed = b[tap.i0] + (b[tap.i1] - b[tap.i0]) * tap.f;

            if (oldTap != nullptr)
            {
                const float old = b[oldTap->i0] + (b[oldTap->i1] - b[oldTap->i0]) * oldTap->f;
                delayed = old + (delayed - old) * newWeight;
            }

            float d = damp[(size_t) c];
            d += (delayed - d) * loopDamping;
            damp[(size_t) c] = d;

            // The line never holds a NaN or infinity: it would circulate for ever.
            const float fedBack = d * loopGain + x;
            b[writeIndex] = std::isfinite (fedBack) ? fedBack : 0.0f;

            data[c][i] = (1.0f - mix) * x + delayed * mix;
        }

        if (++writeIndex >= delayLength)
            writeIndex = 0;
    };

    for (int i = 0; i < numSamples; ++i)
    {
        if (crossfadeLeft == 0 && requestedDelay != delaySamples)
        {
            fadingFromDelay = delaySamples;
            delaySamples = requestedDelay;
            crossfadeLeft = crossfadeLength;
        }

        if (crossfadeLeft > 0)
        {
            const auto tap = readPosition (delaySamples);
            const auto oldTap = readPosition (fadingFromDelay);
            const float newWeight = (float) (crossfadeLength - crossfadeLeft + 1) / (float) crossfadeLength;
            runSample (i, tap, &oldTap, newWeight);
            --crossfadeLeft;
            continue;
        }

        // The time stands still for the rest of the block (a new one is asked for only
        // between blocks): the read position moves on with the write position, a whole
        // sample at a time, so its fraction stays what readPosition gives here.
        auto tap = readPosition (delaySamples);

        for (; i < numSamples; ++i)
        {
            runSample (i, tap, nullptr, 1.0f);
            tap.i0 = tap.i1;
            tap.i1 = tap.i1 + 1 == delayLength ? 0 : tap.i1 + 1;
        }
    }

    feedbackGlide.finish();
    mixGlide.finish();

    for (auto& d : damp)
        if (! std::isfinite (d))
            d = 0.0f;
}

void ReverbDelay::processReverb (juce::AudioBuffer<float>& buffer) noexcept
{
    const int numChannels = activeChannels (buffer);
    const int numSamples = buffer.getNumSamples();

    if (numChannels == 1)
        reverb.processMono (buffer.getWritePointer (0), numSamples);
    else if (numChannels == 2)
        reverb.processStereo (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);
    else
        return;

    // Any NaN or infinity that went in shows at the output (the dry path carries it);
    // it would stay in the combs for ever, so the reverb starts clean instead.
    for (int c = 0; c < numChannels; ++c)
    {
        const float* data = buffer.getReadPointer (c);

        for (int i = 0; i < numSamples; ++i)
        {
            if (! std::isfinite (data[i]))
            {
                reverb.reset();
                return;
            }
        }
    }
}
