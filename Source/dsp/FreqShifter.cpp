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
    const int numChannels = std::min (buffer.getNumChannels(), (int) channels.size());
    const int numSamples = buffer.getNumSamples();

    for (int i = 0; i < numSamples; ++i)
    {
        const auto s = (float) std::sin (phase);
        const auto c = (float) std::cos (phase);

        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto& state = channels[(size_t) ch];
            float* data = buffer.getWritePointer (ch);
            const float x = data[i];

            float in = state.z1;
            for (int k = 0; k < sectionsPerPath; ++k)
                in = allpass (state.sections[(size_t) k], squaredA[k], in);

            float quad = x;
            for (int k = 0; k < sectionsPerPath; ++k)
                quad = allpass (state.sections[(size_t) (sectionsPerPath + k)], squaredB[k], quad);

            state.z1 = x;

            const float shifted = in * c + quad * s;
            data[i] = (1.0f - wetMix) * x + shifted * wetMix;
        }

        phase += delta;
        if (phase >= twoPi)
            phase -= twoPi;
        else if (phase < 0.0)
            phase += twoPi;
    }

    // A NaN or infinity would ring in the allpass memories for ever: start clean instead.
    for (auto& state : channels)
        if (! isFinite (state))
            state = Channel {};
}
