/*
 * Shifts audio in frequency one block at a time. process builds the oscillator's sine and cosine
 * for runs of up to 64 samples, blending in the old oscillator while a restart's fade lasts. It
 * then hands each pair of channels to processRun, which steps both channels' two allpass paths as
 * four vector lanes and mixes the shifted signal with the dry input. Section memories are copied
 * from each Channel into local vectors at the start of a run and written back at its end, so
 * Channel carries the state between runs and blocks. After each block, any channel whose memories
 * are not finite is reset to zeros.
 */
#include "dsp/FreqShifter.h"

#include <algorithm>
#include <cmath>

// Eight sections of four floats each, plus z1, make 33.
static_assert (sizeof (FreqShifter::Channel) == 33 * sizeof (float), "a channel is 33 floats of state");

namespace
{
using Section = FreqShifter::Channel::Section;

constexpr float square (float a) noexcept { return a * a; }

// The squares are computed at compile time, because each section multiplies by its coefficient's
// square.
constexpr float squaredA[] = { square (FreqShifter::pathA[0]), square (FreqShifter::pathA[1]),
                               square (FreqShifter::pathA[2]), square (FreqShifter::pathA[3]) };
constexpr float squaredB[] = { square (FreqShifter::pathB[0]), square (FreqShifter::pathB[1]),
                               square (FreqShifter::pathB[2]), square (FreqShifter::pathB[3]) };

using Lanes = float __attribute__ ((vector_size (16)));

bool isFinite (const FreqShifter::Channel& c) noexcept
{
    bool finite = std::isfinite (c.z1);

    for (const auto& s : c.sections)
        finite = finite && std::isfinite (s.x1) && std::isfinite (s.x2) && std::isfinite (s.y1) && std::isfinite (s.y2);

    return finite;
}
}

void FreqShifter::prepare (double newSampleRate, int numChannels)
{
    sampleRate = newSampleRate;
    // Every channel starts with zeroed memories; a negative count gives no channels.
    channels.assign ((size_t) std::max (0, numChannels), Channel {});
    phase = 0.0;
    mixGlide.restart();
    outgoing.prepare (newSampleRate);
    outgoing.jump (false);
}

void FreqShifter::restart() noexcept
{
    // The channel holds a signal if any memory in any channel is nonzero; only then is a crossfade
    // needed.
    const bool holdsSignal = std::any_of (channels.begin(), channels.end(), [] (const Channel& c)
    {
        return c.z1 != 0.0f || std::any_of (c.sections.begin(), c.sections.end(), [] (const Channel::Section& s)
                                            { return s.x1 != 0.0f || s.x2 != 0.0f || s.y1 != 0.0f || s.y2 != 0.0f; });
    });

    if (holdsSignal)
    {
        // The old oscillator keeps its phase and runs on at the same speed while it fades out,
        // starting at full share.
        outgoingPhase = phase;
        outgoing.jump (true);
        outgoing.set (false);
    }
    else
    {
        outgoing.jump (false);
    }

    phase = 0.0;
}

// The old oscillator's share of each sample falls from 1 by a switch fade's steps.
void FreqShifter::blendOutgoingOscillator (float* sines, float* cosines, int n, double delta) noexcept
{
    constexpr double twoPi = juce::MathConstants<double>::twoPi;

    for (int j = 0; j < n && ! outgoing.isOff(); ++j)
    {
        const float share = outgoing.next();
        // Each value moves from the new oscillator's towards the old one's by share: 1 gives the
        // old value, 0.5 gives halfway. The loop stops as soon as the fade reaches off.
        sines[j] += ((float) std::sin (outgoingPhase) - sines[j]) * share;
        cosines[j] += ((float) std::cos (outgoingPhase) - cosines[j]) * share;

        outgoingPhase += delta;
        if (outgoingPhase >= twoPi)
            outgoingPhase -= twoPi;
        else if (outgoingPhase < 0.0)
            outgoingPhase += twoPi;
    }
}

void FreqShifter::setParams (double newShiftHz, float mix) noexcept
{
    // A non-finite shift or mix leaves both settings as they were.
    if (! (std::isfinite (newShiftHz) && std::isfinite (mix)))
        return;

    shiftHz = newShiftHz;
    wetMix = juce::jlimit (0.0f, 1.0f, mix);
}

// Four allpass chains run side by side, one vector lane each: a channel's path A (fed
// the previous input) and path B (fed the input), for up to two channels. Each lane
// does exactly the arithmetic of one chain; together they keep the vector unit busy
// instead of waiting on one chain at a time.
void FreqShifter::processRun (Channel& first, Channel* second, float* firstData, float* secondData, int n,
                              const float* sines, const float* cosines, bool gliding, int offset) noexcept
{
    Channel unused;
    // With no second channel, a zeroed local Channel fills lanes 2 and 3; their results and
    // memories are thrown away at return.
    Channel* owners[] { &first, second != nullptr ? second : &unused };
    Lanes coefficient[sectionsPerPath], x1[sectionsPerPath], x2[sectionsPerPath], y1[sectionsPerPath], y2[sectionsPerPath];

    auto sectionOf = [&owners] (int k, int lane) -> Section&
    {
        // Lane 0 is the first channel's path A (sections 0 to 3), lane 1 its path B (sections 4 to
        // 7), and lanes 2 and 3 the same for the second channel.
        return owners[lane / 2]->sections[(size_t) (k + (lane % 2) * sectionsPerPath)];
    };

    for (int k = 0; k < sectionsPerPath; ++k)
    {
        coefficient[k] = Lanes { squaredA[k], squaredB[k], squaredA[k], squaredB[k] };

        for (int l = 0; l < 4; ++l)
        {
            const auto& section = sectionOf (k, l);
            x1[k][l] = section.x1;
            x2[k][l] = section.x2;
            y1[k][l] = section.y1;
            y2[k][l] = section.y2;
        }
    }

    float z1[2] = { first.z1, owners[1]->z1 };

    for (int j = 0; j < n; ++j)
    {
        const float x[2] = { firstData[j], secondData != nullptr ? secondData[j] : 0.0f };
        // Path A is fed the previous input and path B the current one; this is path A's one-sample
        // delay.
        Lanes in { z1[0], x[0], z1[1], x[1] };

        for (int k = 0; k < sectionsPerPath; ++k)
        {
            // Each lane computes y = a^2 (x + y[n-2]) - x[n-2], and the section's output feeds the
            // next section.
            const Lanes y = coefficient[k] * (in + y2[k]) - x2[k];
            x2[k] = x1[k];
            x1[k] = in;
            y2[k] = y1[k];
            y1[k] = y;
            in = y;
        }

        z1[0] = x[0];
        z1[1] = x[1];

        // During a glide, the mix is read at the sample's position in the whole block, not in the
        // run.
        const float mix = gliding ? mixGlide.at (offset + j) : wetMix;
        // Dry * (1 - mix) plus the shifted signal (path A * cos + path B * sin) * mix. For mix
        // 0.25, that is three quarters input and one quarter shifted.
        firstData[j] = (1.0f - mix) * x[0] + (in[0] * cosines[j] + in[1] * sines[j]) * mix;

        if (secondData != nullptr)
            secondData[j] = (1.0f - mix) * x[1] + (in[2] * cosines[j] + in[3] * sines[j]) * mix;
    }

    for (int k = 0; k < sectionsPerPath; ++k)
    {
        for (int l = 0; l < 4; ++l)
        {
            auto& section = sectionOf (k, l);
            section.x1 = x1[k][l];
            section.x2 = x2[k][l];
            section.y1 = y1[k][l];
            section.y2 = y2[k][l];
        }
    }

    first.z1 = z1[0];
    owners[1]->z1 = z1[1];
}

void FreqShifter::process (juce::AudioBuffer<float>& buffer) noexcept
{
    constexpr double twoPi = juce::MathConstants<double>::twoPi;
    // The phase step per sample: a shift of 100 Hz at 48 kHz gives 2 pi * 100 / 48000, about
    // 0.0131 rad. A negative shift gives a negative step, and the phase then wraps upwards from
    // below 0.
    const double delta = shiftHz * twoPi / sampleRate;
    const double stepSin = std::sin (delta), stepCos = std::cos (delta);
    // Buffer channels beyond the prepared ones are left untouched.
    const int numChannels = std::min (buffer.getNumChannels(), (int) channels.size());
    const int numSamples = buffer.getNumSamples();
    const bool gliding = mixGlide.begin (wetMix, numSamples);

    // The oscillator in short runs: exact sine and cosine at the start of each run, then
    // rotated by the phase step (drift over a run is far below float precision), so
    // most samples cost a complex multiply instead of a sine and a cosine.
    constexpr int runLength = 64;
    float sines[runLength], cosines[runLength];

    for (int start = 0; start < numSamples; start += runLength)
    {
        const int n = std::min (runLength, numSamples - start);
        // Each run restarts from an exact sine and cosine of the tracked phase, so rotation error
        // cannot build up across runs.
        double s = std::sin (phase), c = std::cos (phase);

        for (int j = 0; j < n; ++j)
        {
            sines[j] = (float) s;
            cosines[j] = (float) c;

            // Angle addition: (s, c) is rotated by delta using the precomputed sine and cosine of
            // the step.
            const double rotatedSin = s * stepCos + c * stepSin;
            c = c * stepCos - s * stepSin;
            s = rotatedSin;

            // The phase is advanced separately from the rotation and wrapped into [0, 2 pi), so
            // the next run and the next block start from it.
            phase += delta;
            if (phase >= twoPi)
                phase -= twoPi;
            else if (phase < 0.0)
                phase += twoPi;
        }

        if (! outgoing.isOff())
            blendOutgoingOscillator (sines, cosines, n, delta);

        // Channels are paired; with an odd count the last one runs alone. For 3 channels, that is
        // (0, 1), then (2, none).
        for (int ch = 0; ch < numChannels; ch += 2)
        {
            const bool pair = ch + 1 < numChannels;
            processRun (channels[(size_t) ch], pair ? &channels[(size_t) ch + 1] : nullptr,
                        buffer.getWritePointer (ch, start), pair ? buffer.getWritePointer (ch + 1, start) : nullptr,
                        n, sines, cosines, gliding, start);
        }
    }

    mixGlide.finish();

    // A NaN or infinity would ring in the allpass memories for ever: start clean instead.
    for (auto& state : channels)
        if (! isFinite (state))
            state = Channel {};
}
