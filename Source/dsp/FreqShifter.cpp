#include "dsp/FreqShifter.h"

#include <algorithm>
#include <cmath>

static_assert (sizeof (FreqShifter::Channel) == 33 * sizeof (float), "a channel is 33 floats of state");

namespace
{
using Section = FreqShifter::Channel::Section;

constexpr float square (float a) noexcept { return a * a; }

constexpr float squaredA[] = { square (FreqShifter::pathA[0]), square (FreqShifter::pathA[1]),
                               square (FreqShifter::pathA[2]), square (FreqShifter::pathA[3]) };
constexpr float squaredB[] = { square (FreqShifter::pathB[0]), square (FreqShifter::pathB[1]),
                               square (FreqShifter::pathB[2]), square (FreqShifter::pathB[3]) };

inline float allpass (Section& s, float a2, float x) noexcept
{
    const float y = a2 * (x + s.y2) - s.x2;
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
    return y;
}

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
    channels.assign ((size_t) std::max (0, numChannels), Channel {});
    phase = 0.0;
    mixGlide.restart();
}

void FreqShifter::setParams (double newShiftHz, float mix) noexcept
{
    if (! (std::isfinite (newShiftHz) && std::isfinite (mix)))
        return;

    shiftHz = newShiftHz;
    wetMix = juce::jlimit (0.0f, 1.0f, mix);
}

void FreqShifter::process (juce::AudioBuffer<float>& buffer) noexcept
{
    constexpr double twoPi = juce::MathConstants<double>::twoPi;
    const double delta = shiftHz * twoPi / sampleRate;
    const double stepSin = std::sin (delta), stepCos = std::cos (delta);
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
        double s = std::sin (phase), c = std::cos (phase);

        for (int j = 0; j < n; ++j)
        {
            sines[j] = (float) s;
            cosines[j] = (float) c;

            const double rotatedSin = s * stepCos + c * stepSin;
            c = c * stepCos - s * stepSin;
            s = rotatedSin;

            phase += delta;
            if (phase >= twoPi)
                phase -= twoPi;
            else if (phase < 0.0)
                phase += twoPi;
        }

        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto& state = channels[(size_t) ch];
            float* data = buffer.getWritePointer (ch, start);

            for (int j = 0; j < n; ++j)
            {
                const float x = data[j];

                float in = state.z1;
                for (int k = 0; k < sectionsPerPath; ++k)
                    in = allpass (state.sections[(size_t) k], squaredA[k], in);

                float quad = x;
                for (int k = 0; k < sectionsPerPath; ++k)
                    quad = allpass (state.sections[(size_t) (sectionsPerPath + k)], squaredB[k], quad);

                state.z1 = x;

                const float shifted = in * cosines[j] + quad * sines[j];
                const float mix = gliding ? mixGlide.at (start + j) : wetMix;
                data[j] = (1.0f - mix) * x + shifted * mix;
            }
        }
    }

    mixGlide.finish();

    // A NaN or infinity would ring in the allpass memories for ever: start clean instead.
    for (auto& state : channels)
        if (! isFinite (state))
            state = Channel {};
}
