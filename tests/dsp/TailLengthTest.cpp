#include <gtest/gtest.h>

#include "dsp/FreqShifter.h"
#include "dsp/MultiFilter.h"
#include "dsp/TailLength.h"
#include "support/StageRunner.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using Input = std::function<float (int index)>;

struct NamedInput
{
    std::string what;
    int length;
    Input sample;
};

/** Full-scale inputs that leave a resonance ringing at its loudest: an impulse, a
    held sine and a held square wave at the resonance (each stopped at four phases of its
    period), and a step. */
std::vector<NamedInput> ringingInputs (double frequency, double sampleRate, int hold)
{
    const double period = sampleRate / frequency;
    std::vector<NamedInput> inputs { { "impulse", 1, [] (int) { return 1.0f; } },
                                     { "step", hold, [] (int) { return 1.0f; } } };

    for (int quarter = 0; quarter < 4; ++quarter)
    {
        const int length = hold + (int) (quarter * period / 4.0);
        auto sine = [=] (int i) { return (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate); };
        inputs.push_back ({ "sine stopped at quarter " + std::to_string (quarter), length, sine });
        inputs.push_back ({ "square stopped at quarter " + std::to_string (quarter), length,
                            [sine] (int i) { return sine (i) >= 0.0f ? 1.0f : -1.0f; } });
    }

    return inputs;
}

/** Seconds from the input's end until the stage's output stays below -60 dBFS, watched
    for lookFor seconds after the input. */
template <typename Stage>
double ringOut (Stage stage, const NamedInput& input, double sampleRate, double lookFor)
{
    const int total = input.length + (int) std::ceil (lookFor * sampleRate);
    auto signal = StageRunner::makeSignal (1, total, [&] (int, int i) { return i < input.length ? input.sample (i) : 0.0f; });
    StageRunner::processAll (stage, signal);

    int lastLoud = -1;

    for (int i = input.length; i < total; ++i)
        if (std::abs (signal.getSample (0, i)) >= (float) TailLength::silence)
            lastLoud = i;

    return lastLoud < 0 ? 0.0 : (double) (lastLoud + 1 - input.length) / sampleRate;
}
}

// The filter's ring, measured on the real filter for every response, covers the bound's
// claim and is not far below it: within 8 % at high resonance, a little more near Q 0.5
// and close to half the sample rate, where the bound allows for a slow start.
TEST (TailLengthRings, TheFiltersRingStaysWithinItsBound)
{
    juce::ScopedNoDenormals noDenormals;

    struct Case
    {
        double sampleRate;
        float cutoffHz, resonance;
    };

    const Case cases[] = {
        { 48000.0, 80.0f, 1.0f },     // full resonance at 80 Hz
        { 48000.0, 20.0f, 1.0f },     // the longest ring there is
        { 96000.0, 20.0f, 1.0f },
        { 48000.0, 1500.0f, 0.15f },  // the default patch
        { 44100.0, 200.0f, 0.5f },
        { 48000.0, 20.0f, 0.0f },     // Q 0.5: the two poles meet
        { 48000.0, 80.0f, 0.003f },   // just above: a slow start
        { 44100.0, 20000.0f, 1.0f },  // poles crowding towards half the sample rate
        { 44100.0, 15000.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        const float q = MultiFilter::resonanceToQ (c.resonance);
        const double bound = TailLength::filterSeconds (c.cutoffHz, q, c.sampleRate);
        const double settle = std::max (0.1, 12.0 * q / (juce::MathConstants<double>::twoPi * c.cutoffHz));
        double worst = 0.0;

        for (const float morph : { 0.0f, 0.25f, 0.5f, 1.0f })
        {
            MultiFilter filter;
            filter.prepare (c.sampleRate, 1);
            filter.setParams (c.cutoffHz, q, morph);

            for (const auto& input : ringingInputs (c.cutoffHz, c.sampleRate, (int) (settle * c.sampleRate)))
            {
                const double rang = ringOut (filter, input, c.sampleRate, 1.5 * bound + 0.1);
                worst = std::max (worst, rang);
                EXPECT_LE (rang, bound) << c.cutoffHz << " Hz, Q " << q << " at " << c.sampleRate << " Hz, morph " << morph << ", " << input.what;
            }
        }

        const auto where = juce::String (c.cutoffHz) + " Hz, Q " + juce::String (q, 3) + " at " + juce::String (c.sampleRate);
        RecordProperty (where.toStdString(), juce::String (worst * 1000.0, 1).toStdString() + " ms measured, "
                                                 + juce::String (bound * 1000.0, 1).toStdString() + " ms bound");
        EXPECT_LE (bound, 1.35 * worst + 0.001) << where;
    }
}

// An impulse at full resonance and 80 Hz rings for about 90 ms, a held note at the
// resonance four times as long: the bound is made for the note.
TEST (TailLengthRings, AHeldNoteRingsLongerThanAnImpulse)
{
    juce::ScopedNoDenormals noDenormals;
    constexpr double rate = 48000.0;
    MultiFilter filter;
    filter.prepare (rate, 1);
    filter.setParams (80.0f, MultiFilter::resonanceToQ (1.0f), 0.0f);

    const auto inputs = ringingInputs (80.0, rate, (int) rate);
    const double impulse = ringOut (filter, inputs[0], rate, 1.0);
    const double note = ringOut (filter, inputs[2], rate, 1.0);

    EXPECT_GT (impulse, 0.08);
    EXPECT_LT (impulse, 0.10);
    EXPECT_GT (note, 3.0 * impulse);
    EXPECT_LE (note, TailLength::filterSeconds (80.0, 10.0, rate));
}

// The shifter's slowest allpass section rings longest after a step (a low note held);
// its bound covers every shift, rate and mix within 10 %.
TEST (TailLengthRings, TheShiftersRingStaysWithinItsBound)
{
    juce::ScopedNoDenormals noDenormals;

    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        for (const float mix : { 1.0f, 0.3f })
        {
            const double bound = TailLength::shifterSeconds (mix, rate);
            double worst = 0.0;

            for (const double shiftHz : { -200.0, 0.0, 60.0 })
            {
                FreqShifter shifter;
                shifter.prepare (rate, 1);
                shifter.setParams (shiftHz, mix);

                for (const double low : { 5.0, 40.0 })
                {
                    for (const auto& input : ringingInputs (low, rate, (int) (rate / 2)))
                    {
                        const double rang = ringOut (shifter, input, rate, 1.5 * bound + 0.1);
                        worst = std::max (worst, rang);
                        EXPECT_LE (rang, bound) << rate << " Hz, mix " << mix << ", shift " << shiftHz << ", " << low << " Hz " << input.what;
                    }
                }
            }

            EXPECT_LE (bound, 1.1 * worst) << rate << " Hz, mix " << mix;
        }
    }

    EXPECT_EQ (TailLength::shifterSeconds (0.0, 48000.0), 0.0);
}

// Series modules add up; the filter and the shifter count only while switched on.
TEST (TailLengthRings, TheFilterAndTheShifterJoinTheChainsTail)
{
    TailLength::Settings s;
    s.sampleRate = 48000.0;
    s.filterCutoffHz = 80.0;
    s.filterQ = 10.0;
    s.shiftMix = 1.0;
    EXPECT_EQ (TailLength::seconds (s), 0.0);

    s.filterOn = true;
    EXPECT_DOUBLE_EQ (TailLength::seconds (s), TailLength::filterSeconds (80.0, 10.0, 48000.0));

    s.shifterOn = true;
    s.grainsOn = true;
    s.grainMix = 1.0;
    EXPECT_DOUBLE_EQ (TailLength::seconds (s), TailLength::filterSeconds (80.0, 10.0, 48000.0) + TailLength::shifterSeconds (1.0, 48000.0)
                                                   + TailLength::grainSeconds (s.grainSizeMs, s.grainSpread));

    s.mix = 0.0; // only the dry signal leaves
    EXPECT_EQ (TailLength::seconds (s), 0.0);
}
