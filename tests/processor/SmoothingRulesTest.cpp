#include <gtest/gtest.h>

#include "modulation/TendraMod.h"
#include "support/ProcessorHarness.h"
#include "state/ParameterIds.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

// The switches' fades, the glides after prepareToPlay and the bypass crossfade on the
// real processor, each shown with a single switch or a single prepare and the samples
// where it matters (ARCHITECTURE.md, "Smoothing"). Nothing is routed, so two processors
// with different histories still see the same settings: a "twin" that had a module on
// from its first block tells what the module gives as it is.

namespace
{
using Signal = std::function<float (int channel, std::int64_t index)>;

float noise (int ch, std::int64_t i)
{
    const auto hash = (juce::uint32) i * 2654435761u + (juce::uint32) ch * 0x9E3779B9u; // the channels differ
    return 0.3f * std::sin (0.013f * (float) i) + 0.2f * ((float) (hash >> 8) / 16777216.0f - 0.5f);
}

// A processor fed one continuous signal, block after block.
struct Player
{
    Player (double rate, int blockSize, int channels = 2, std::int64_t firstSample = 0)
        : harness (rate, blockSize, channels), played (firstSample)
    {
        // The defaults switch the filter on and route probes 1 and 2 to it; here every
        // switch starts off and nothing is routed.
        p.setParam (ParamId::filterEnable, 0.0f);
        p.setParam (ParamId::probeTarget (0), TendraMod::none);
        p.setParam (ParamId::probeTarget (1), TendraMod::none);
    }

    // The next block; a copy, so that several blocks can be kept.
    juce::AudioBuffer<float> play (int numSamples, const Signal& signal = noise)
    {
        const auto start = played;
        played += numSamples;
        return harness.run (numSamples, [&] (int ch, int i) { return signal (ch, start + i); });
    }

    // The next blocks' channel as one run of samples.
    std::vector<float> playChannel (int blocks, int channel, const Signal& signal = noise)
    {
        std::vector<float> samples;

        for (int b = 0; b < blocks; ++b)
        {
            const auto out = play (harness.maxBlock, signal);
            samples.insert (samples.end(), out.getReadPointer (channel), out.getReadPointer (channel) + out.getNumSamples());
        }

        return samples;
    }

    ProcessorHarness harness;
    TendraAudioProcessor& p = harness.processor;
    std::int64_t played;
};

int fadeLength (double rate)
{
    return (int) std::lround (rate * 0.01);
}

bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

struct Rate
{
    double rate;
    int blockSize;
};

std::string describe (const Rate& r)
{
    return std::to_string ((int) r.rate) + " Hz, blocks of " + std::to_string (r.blockSize);
}
}

// Pan hard left, a steady 0.5 in, the stereo stage switched on before block 2: the right
// channel fades from 0.5 to silence over L samples and then stays silent; a gain that
// swung back to (L - 1) / L would leave 0.5 / L there on every other sample.
TEST (SmoothingRules, ASwitchFadedInStaysAtOneAndItsModuleRunsAsItIs)
{
    for (const Rate r : { Rate { 48000.0, 512 }, Rate { 96000.0, 511 } })
    {
        SCOPED_TRACE (describe (r));
        Player player (r.rate, r.blockSize);
        player.p.setParam (ParamId::stereoPan, -1.0f);
        const Signal steady = [] (int, std::int64_t) { return 0.5f; };
        player.playChannel (2, 1, steady);

        player.p.setParam (ParamId::stereoEnable, 1.0f);
        const auto right = player.playChannel (3, 1, steady); // the fade spans one or two of them

        const int last = fadeLength (r.rate) - 1; // the sample at which the gain reaches 1
        float leftOver = 0.0f;
        int firstLeftOver = -1;

        for (int s = 0; s < (int) right.size(); ++s)
        {
            if (s < last)
            {
                EXPECT_GT (right[(size_t) s], 0.0f) << "sample " << s << " since the switch";

                if (s > 0) // towards silence, never back
                {
                    EXPECT_LE (right[(size_t) s], right[(size_t) s - 1]) << "sample " << s << " since the switch";
                }
            }
            else if (right[(size_t) s] != 0.0f && firstLeftOver < 0)
            {
                firstLeftOver = s;
                leftOver = right[(size_t) s];
            }
        }

        EXPECT_EQ (firstLeftOver, -1) << "the right channel carries " << leftOver << " at sample " << firstLeftOver
                                      << " since the switch, after the fade ended at " << last;
    }
}

// Every fading path, switched on once: from the sample its fade ends on, the output is a
// twin's that had the switch on from its first block (after prepare, a module starts
// at its first settings, so the twin's first block is what the module gives as it is).
TEST (SmoothingRules, EverySwitchFadedInGivesWhatItsModuleGivesAsItIs)
{
    struct Case
    {
        const char* name;
        const char* id;
        bool on; // the switch's position that lets the chain sound
        std::function<void (TendraAudioProcessor&)> setUp;
    };

    const Case cases[] = {
        { "filter", ParamId::filterEnable, true, [] (TendraAudioProcessor& p) { p.setParam (ParamId::filtCutoff, 400.0f); } },
        { "grains", ParamId::grainEnable, true, [] (TendraAudioProcessor& p) { p.setParam (ParamId::grainMix, 0.8f); } },
        { "shifter", ParamId::shiftEnable, true, [] (TendraAudioProcessor& p) { p.setParam (ParamId::shiftHz, 90.0f); } },
        { "delay and reverb", ParamId::spaceEnable, true, [] (TendraAudioProcessor& p)
          {
              p.setParam (ParamId::delayTime, 3.0f);
              p.setParam (ParamId::delayMix, 0.5f);
          } },
        { "stereo", ParamId::stereoEnable, true, [] (TendraAudioProcessor& p)
          {
              p.setParam (ParamId::stereoPan, 0.6f);
              p.setParam (ParamId::stereoWidth, 0.3f);
          } },
        // The stereo stage keeps no state, so it sounds the same in both from the start.
        { "level match", ParamId::autoGain, true, [] (TendraAudioProcessor& p)
          {
              p.setParam (ParamId::stereoEnable, 1.0f);
              p.setParam (ParamId::stereoPan, -1.0f);
              p.setParam (ParamId::stereoWidth, 0.0f);
          } },
        // Bypassed, the filter stood still since prepare, as the twin's.
        { "bypass turned off", ParamId::bypass, false, [] (TendraAudioProcessor& p)
          {
              p.setParam (ParamId::filterEnable, 1.0f);
              p.setParam (ParamId::filtCutoff, 300.0f);
          } },
    };

    for (const Rate r : { Rate { 48000.0, 512 }, Rate { 96000.0, 511 } })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.name) + ", " + describe (r));

            Player player (r.rate, r.blockSize);
            c.setUp (player.p);
            player.p.setParam (c.id, c.on ? 0.0f : 1.0f);
            player.play (r.blockSize);
            player.play (r.blockSize);
            player.p.setParam (c.id, c.on ? 1.0f : 0.0f);

            Player twin (r.rate, r.blockSize, 2, player.played);
            c.setUp (twin.p);
            twin.p.setParam (c.id, c.on ? 1.0f : 0.0f);

            const int last = fadeLength (r.rate) - 1;
            const int blocks = last / r.blockSize + 2; // the fade's blocks and one more
            std::vector<juce::AudioBuffer<float>> faded, plain;

            for (int n = 0; n < blocks; ++n)
            {
                faded.push_back (player.play (r.blockSize));
                plain.push_back (twin.play (r.blockSize));
            }

            float worst = 0.0f;
            int worstAt = -1;
            bool differsDuringFade = false;

            for (int ch = 0; ch < 2; ++ch)
                for (int s = 0; s < blocks * r.blockSize; ++s)
                {
                    const float x = faded[(size_t) (s / r.blockSize)].getSample (ch, s % r.blockSize);
                    const float y = plain[(size_t) (s / r.blockSize)].getSample (ch, s % r.blockSize);

                    if (s < last)
                        differsDuringFade = differsDuringFade || x != y;
                    else if (! sameBits (x, y) && std::abs (x - y) >= worst)
                    {
                        worst = std::abs (x - y);
                        worstAt = s;
                    }
                }

            EXPECT_TRUE (differsDuringFade) << "the switch made no difference while it faded";
            EXPECT_EQ (worstAt, -1) << "differs from the module as it is by " << worst << " at sample " << worstAt
                                    << " since the switch (the fade ended at " << last << ")";
        }
    }
}

// 96 kHz, blocks of 480: a fade of L = 960 samples ends exactly on a block boundary. The
// filter (300 Hz, resonance 1) is switched off before block 2 and on again before
// block 8; it must have run exactly the 960 samples of its fade-out and then stood
// still, so block 8 is what a twin gives that skipped blocks 4 to 7 altogether. The same
// at other rates with fades of whole blocks (the fade-out then spans their blocks 2 to
// 2 + fade blocks - 1, and the four blocks after it are the ones skipped).
TEST (SmoothingRules, AFadeLastsExactlyItsLengthAndThenTheModuleStandsStill)
{
    for (const Rate r : { Rate { 96000.0, 480 }, Rate { 48000.0, 240 }, Rate { 44100.0, 441 }, Rate { 88200.0, 882 } })
    {
        SCOPED_TRACE (describe (r));
        const int fadeBlocks = fadeLength (r.rate) / r.blockSize;
        ASSERT_EQ (fadeBlocks * r.blockSize, fadeLength (r.rate)) << "the fixture wants a fade of whole blocks";

        auto setUp = [] (Player& player)
        {
            player.p.setParam (ParamId::filterEnable, 1.0f);
            player.p.setParam (ParamId::filtCutoff, 300.0f);
            player.p.setParam (ParamId::filtReso, 1.0f);
        };

        Player player (r.rate, r.blockSize), twin (r.rate, r.blockSize);
        setUp (player);
        setUp (twin);

        for (Player* each : { &player, &twin })
        {
            each->play (r.blockSize);
            each->play (r.blockSize);
            each->p.setParam (ParamId::filterEnable, 0.0f);

            for (int b = 0; b < fadeBlocks; ++b)
                each->play (r.blockSize);
        }

        // Off: the player runs four more blocks, the twin none.
        for (int b = 0; b < 4; ++b)
            player.play (r.blockSize);

        player.p.setParam (ParamId::filterEnable, 1.0f);
        twin.p.setParam (ParamId::filterEnable, 1.0f);

        // From here both hear the same signal, the twin four blocks earlier in its life.
        const std::int64_t behind = 4 * r.blockSize;
        const Signal resumed = [behind] (int ch, std::int64_t i) { return noise (ch, i - behind); };

        for (int b = 0; b < 2; ++b)
        {
            const auto out = player.play (r.blockSize, resumed);
            const auto expected = twin.play (r.blockSize);
            float worst = 0.0f;
            int worstAt = -1;

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < r.blockSize; ++i)
                    if (! sameBits (out.getSample (ch, i), expected.getSample (ch, i))
                        && std::abs (out.getSample (ch, i) - expected.getSample (ch, i)) >= worst)
                    {
                        worst = std::abs (out.getSample (ch, i) - expected.getSample (ch, i));
                        worstAt = i;
                    }

            EXPECT_EQ (worstAt, -1) << "block " << b << " after the switch back on differs by up to " << worst
                                    << " (at sample " << worstAt << ") from a filter stood still after its fade";
        }
    }
}

// A 1 kHz sine through the filter at 100 Hz with Auto Gain on, then prepare: the first
// block's level-match gain is the level that block arrives at, from its first sample
// on, not a glide from 1. A twin with Auto Gain off gives the signal the gain
// multiplies. The same after a re-prepare mid-stream.
TEST (SmoothingRules, TheLevelMatchStartsTheFirstBlockAfterPrepareAtItsLevel)
{
    Player player (48000.0, 512), twin (48000.0, 512);

    for (Player* each : { &player, &twin })
    {
        each->p.setParam (ParamId::filterEnable, 1.0f);
        each->p.setParam (ParamId::filtCutoff, 100.0f);
    }

    player.p.setParam (ParamId::autoGain, 1.0f);
    const Signal sine1k = [] (int, std::int64_t i) { return 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * (double) i / 48000.0); };

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round == 0 ? "first prepare" : "prepared again mid-stream");

        for (Player* each : { &player, &twin })
            each->p.prepareToPlay (48000.0, 512);

        const auto out = player.play (512, sine1k);
        const auto plain = twin.play (512, sine1k);
        const float level = player.p.autoGainLevel;
        EXPECT_GT (std::abs (level - 1.0f), 0.05f) << "the fixture needs a level away from 1";

        float worst = 0.0f;
        int worstAt = -1;

        for (int i = 0; i < 512; ++i)
        {
            const float expected = plain.getSample (0, i) * level;
            const float error = std::abs (out.getSample (0, i) - expected);

            if (error > 4.0f * std::numeric_limits<float>::epsilon() * std::abs (expected) && error >= worst)
            {
                worst = error;
                worstAt = i;
            }
        }

        EXPECT_EQ (worstAt, -1) << "sample " << worstAt << " is off the level " << level << " by " << worst
                                << " (sample 4 reads " << out.getSample (0, 4) << ", due " << plain.getSample (0, 4) * level << ")";

        for (int block = 0; block < 19; ++block) // the next prepare meets the sine at another phase
        {
            player.play (512, sine1k);
            twin.play (512, sine1k);
        }
    }
}

// Delay and reverb on from the start, delay mix 0.25 and 100 ms, reverb mix 0: before
// the first echo the stage passes 0.75 of its input at every sample of the first block.
// A reverb ramping from juce::Reverb's defaults (its dry gain 0.8 instead of 1) would
// scale the input by a further 0.8 .. 1 across the first 10 ms.
TEST (SmoothingRules, TheReverbStartsTheFirstBlockAfterPrepareAtItsSettings)
{
    for (int channels : { 2, 1 })
    {
        SCOPED_TRACE (channels == 2 ? "stereo" : "mono");
        Player player (48000.0, 512, channels);
        player.p.setParam (ParamId::spaceEnable, 1.0f);
        player.p.setParam (ParamId::delayTime, 100.0f);
        player.p.setParam (ParamId::delayMix, 0.25f);
        player.p.setParam (ParamId::reverbMix, 0.0f);

        for (int round = 0; round < 2; ++round)
        {
            SCOPED_TRACE (round == 0 ? "first prepare" : "prepared again mid-stream");
            player.p.prepareToPlay (48000.0, 512);
            const auto start = player.played;
            const auto out = player.play (512);

            float worst = 0.0f;
            int worstAt = -1;

            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < 512; ++i)
                {
                    const float expected = 0.75f * noise (ch, start + i);
                    const float error = std::abs (out.getSample (ch, i) - expected);

                    if (error > 1e-6f && error >= worst)
                    {
                        worst = error;
                        worstAt = i;
                    }
                }

            EXPECT_EQ (worstAt, -1) << "sample " << worstAt << " is off by " << worst << " (sample 0 reads "
                                    << out.getSample (0, 0) << ", due " << 0.75f * noise (0, start) << ")";

            // Room, level and size of the reverb now and then: the next prepare must start
            // from the settings, not from these.
            player.p.setParam (ParamId::reverbMix, round == 0 ? 0.6f : 0.0f);
            for (int block = 0; block < 10; ++block)
                player.play (512);
            player.p.setParam (ParamId::reverbMix, 0.0f);
        }
    }
}

// Bypass switched on before block 2: its fade reaches 0 at sample L - 1 = 479. From
// there the input passes as it is, NaN and infinities included; before, while the gain
// is strictly between 0 and 1, a dry sample that is not finite counts as 0. The same
// sample by sample when the bypass is switched off again.
TEST (SmoothingRules, ANonFiniteInputPassesOnlyWhenFullyBypassed)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();

    struct Case
    {
        bool bypassOn; // the switch before block 2
        int at;        // the sample of block 2 that is not finite
        float value;
        bool passes;   // fully bypassed there: the value leaves as it is
    };

    const Case cases[] = {
        { true, 500, inf, true },  { true, 500, -inf, true }, { true, 479, nan, true },
        { true, 478, inf, false }, { true, 0, nan, false },   { false, 0, inf, false },
        { false, 478, nan, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string ("bypass ") + (c.bypassOn ? "on" : "off") + ", " + std::to_string (c.value)
                      + " at sample " + std::to_string (c.at));

        Player player (48000.0, 512);
        player.p.setParam (ParamId::filterEnable, 1.0f);
        player.p.setParam (ParamId::filtCutoff, 300.0f);
        player.p.setParam (ParamId::bypass, c.bypassOn ? 0.0f : 1.0f);
        player.play (512);
        player.play (512);
        player.p.setParam (ParamId::bypass, c.bypassOn ? 1.0f : 0.0f);

        const auto block = player.played;
        const auto out = player.play (512, [&] (int ch, std::int64_t i) { return i == block + c.at ? c.value : noise (ch, i); });

        for (int ch = 0; ch < 2; ++ch)
        {
            const float y = out.getSample (ch, c.at);

            if (c.passes)
                EXPECT_TRUE (std::isnan (c.value) ? std::isnan (y) : y == c.value) << "channel " << ch << " reads " << y;
            else
                EXPECT_TRUE (std::isfinite (y)) << "channel " << ch << " reads " << y;
        }
    }
}
