#include <gtest/gtest.h>

#include "modulation/TendraMod.h"
#include "presets/TendraPresets.h"
#include "state/ParameterIds.h"
#include "support/FullPatch.h"
#include "support/ProcessorHarness.h"
#include "support/TestTransport.h"

#include <cmath>
#include <functional>

// A 220 Hz sine at half scale plays through Tendra (48 kHz, 512-sample blocks) while
// something changes between two blocks, as a user or a host would change it. The
// largest sample-to-sample step in the blocks around the change must stay within 1.5
// times the largest step of the steady sound before and after it: anything more is a
// click.
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

struct SinePlayer
{
    // The largest step between consecutive output samples over the next blocks,
    // including the step from the last sample before them.
    float play (double seconds)
    {
        const int blocks = (int) std::ceil (seconds * rate / blockSize);
        float largest = 0.0f;

        for (int b = 0; b < blocks; ++b)
        {
            auto& out = harness.run (blockSize, [this] (int, int i)
            {
                return 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 220.0 * (double) (played + i) / rate);
            });
            played += blockSize;

            for (int ch = 0; ch < out.getNumChannels(); ++ch)
            {
                const float* y = out.getReadPointer (ch);
                float previous = last[(size_t) ch];

                for (int i = 0; i < blockSize; ++i)
                {
                    if (started)
                        largest = std::max (largest, std::abs (y[i] - previous));
                    previous = y[i];
                }

                last[(size_t) ch] = previous;
            }

            started = true;
        }

        return largest;
    }

    struct Steps
    {
        float before, around, after;
    };

    // Steady sound, the change, the blocks around it (ramps and fades), then the steady
    // sound the change leads to.
    Steps measure (const std::function<void()>& change, double settleSeconds = 1.0, double warmUpSeconds = 1.0)
    {
        play (warmUpSeconds);
        const float before = play (0.5);
        change();
        const float around = play (0.08);
        play (settleSeconds);
        const float after = play (0.5);
        return { before, around, after };
    }

    ProcessorHarness harness { rate, blockSize, 2 };
    TendraAudioProcessor& p = harness.processor;
    std::int64_t played = 0;
    std::array<float, 2> last {};
    bool started = false;
};

void expectNoClick (const SinePlayer::Steps& steps, const std::string& what)
{
    const float steady = std::max (steps.before, steps.after);
    EXPECT_GT (steady, 0.0f) << what;
    EXPECT_LE (steps.around, 1.5f * steady)
        << what << ": a step of " << steps.around << " around the change, steady "
        << steps.before << " before and " << steps.after << " after";
}
}

TEST (ClickFreeChanges, SwitchingEachModuleOnAndOff)
{
    struct Case
    {
        const char* module;
        std::function<void (TendraAudioProcessor&)> setUp; // makes the module audible
    };

    const Case cases[] = {
        { ParamId::filterEnable, [] (TendraAudioProcessor& p) { p.setParam (ParamId::filtCutoff, 300.0f); } },
        { ParamId::grainEnable, [] (TendraAudioProcessor& p) { p.setParam (ParamId::grainMix, 0.7f); } },
        { ParamId::shiftEnable, [] (TendraAudioProcessor& p) { p.setParam (ParamId::shiftHz, 90.0f); } },
        { ParamId::spaceEnable, [] (TendraAudioProcessor& p) { p.setParam (ParamId::delayMix, 0.5f); } },
        { ParamId::stereoEnable, [] (TendraAudioProcessor& p)
          {
              p.setParam (ParamId::stereoPan, 0.8f);
              p.setParam (ParamId::stereoWidth, 0.2f);
          } },
        { ParamId::bypass, [] (TendraAudioProcessor& p) { p.setParam (ParamId::filtCutoff, 300.0f); } },
        { ParamId::autoGain, [] (TendraAudioProcessor& p) { p.setParam (ParamId::filtCutoff, 150.0f); } },
    };

    for (const auto& c : cases)
    {
        for (bool on : { true, false })
        {
            SinePlayer player;
            c.setUp (player.p);
            player.p.setParam (c.module, on ? 0.0f : 1.0f);
            expectNoClick (player.measure ([&] { player.p.setParam (c.module, on ? 1.0f : 0.0f); }),
                           std::string (c.module) + (on ? " on" : " off"));
        }
    }
}

TEST (ClickFreeChanges, ChangingFromEachFactoryPresetToAnother)
{
    const int count = (int) TendraPresets::all().size();

    for (int from = 0; from < count; ++from)
    {
        SinePlayer player;
        player.p.applyPreset (from);
        const int to = (from + 3) % count;
        expectNoClick (player.measure ([&] { player.p.applyPreset (to); }),
                       TendraPresets::all()[(size_t) from].name.toStdString() + " to "
                           + TendraPresets::all()[(size_t) to].name.toStdString());
    }
}

TEST (ClickFreeChanges, RollingRandomWithTheFieldLocked)
{
    SinePlayer player;
    juce::Random random (2718);

    for (int roll = 0; roll < 6; ++roll)
        expectNoClick (player.measure ([&] { player.p.randomizePatch (true, false, false, false, random); }),
                       "roll " + std::to_string (roll));
}

TEST (ClickFreeChanges, JumpsOfDelayTimeAndCutoff)
{
    {
        // Half a second in, the new time reads from before the sine began: the jump
        // from the echoes to silence is what must not click.
        SinePlayer player;
        player.p.setParam (ParamId::spaceEnable, 1.0f);
        player.p.setParam (ParamId::delayMix, 0.5f);
        player.p.setParam (ParamId::delayTime, 50.0f);
        expectNoClick (player.measure ([&] { player.p.setParam (ParamId::delayTime, 900.0f); }, 2.0, 0.0), "delay 50 to 900 ms");
    }
    {
        // Without resonance: a resonant filter swept past the sine lifts it by its Q on
        // the way, which is the filter's sound, not a click.
        SinePlayer player;
        player.p.setParam (ParamId::probeTarget (0), TendraMod::none); // the cutoff as set, unmodulated
        player.p.setParam (ParamId::filtReso, 0.0f);
        player.p.setParam (ParamId::filtCutoff, 100.0f);
        expectNoClick (player.measure ([&] { player.p.setParam (ParamId::filtCutoff, 15000.0f); }), "cutoff 100 Hz to 15 kHz");
    }
}

// The sine plays on while the transport stands still, then the host starts playing with
// "Restart on Play" on: the field, the dots, the grains and the shifter's oscillator
// start again under a sounding signal, with every module on and the field routed to it.
TEST (ClickFreeChanges, StartingPlaybackWithRestartOnPlay)
{
    struct Case
    {
        const char* what;
        std::function<void (TendraAudioProcessor&)> setUp;
        bool emptyBlockFirst = false; // some hosts send a block of no samples between two
    };

    auto wet = [] (TendraAudioProcessor& p)
    {
        p.setParam (ParamId::shiftMix, 1.0f);
        p.setParam (ParamId::grainMix, 0.9f);
        p.setParam (ParamId::grainSpread, 1.0f);
    };

    const Case cases[] = {
        { "from the patch's seed", {} },
        { "from snapshot A", [] (TendraAudioProcessor& p) { p.snapshots.requestCapture (0); } },
        { "with the shifter and the grains wet", wet },
        { "with an empty block just before the start", wet, true },
    };

    for (const auto& c : cases)
    {
        SinePlayer player;
        TestTransport transport;
        player.p.setPlayHead (&transport);
        FullPatch::routeEverySource (player.p);
        FullPatch::enableEveryStage (player.p);
        player.p.setParam (ParamId::restartOnPlay, 1.0f);

        if (c.setUp)
            c.setUp (player.p);

        expectNoClick (player.measure ([&]
                                       {
                                           if (c.emptyBlockFirst)
                                           {
                                               juce::AudioBuffer<float> empty (2, 0);
                                               juce::MidiBuffer midi;
                                               player.p.processBlock (empty, midi);
                                           }

                                           transport.playing = true;
                                       },
                                       1.0, 2.0),
                       c.what);
        EXPECT_EQ (player.p.getRestartCount(), 1u) << c.what;
        player.p.setPlayHead (nullptr);
    }
}
