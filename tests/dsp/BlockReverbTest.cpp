/*
 * Checks that BlockReverb gives exactly the same output bits as juce::Reverb. Both reverbs are fed
 * the same generated input and the same sequence of setParameters, reset and process calls, and
 * the output buffers are then compared with memcmp. The first test varies sample rate, mono or
 * stereo, block-size sequence and denormal handling. The second test checks that jumpTo after
 * setSampleRate matches juce::Reverb given its settings before its rate, and differs from a
 * setParameters that glides.
 */
#include <gtest/gtest.h>

#include "dsp/BlockReverb.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstring>

namespace
{
bool bitEqual (const float* a, const float* b, int n)
{
    // Comparing raw bytes is stricter than ==: -0.0 against 0.0, or two NaNs with different
    // payloads, count as a mismatch.
    return std::memcmp (a, b, sizeof (float) * (size_t) n) == 0;
}

juce::Reverb::Parameters randomParameters (juce::Random& random)
{
    juce::Reverb::Parameters p;
    p.roomSize = random.nextFloat();
    p.damping = random.nextFloat();
    p.wetLevel = random.nextFloat();
    p.dryLevel = random.nextFloat();
    p.width = random.nextFloat();
    // nextInt (8) returns 0 to 7, so freeze is on in about one set of parameters in eight.
    p.freezeMode = random.nextInt (8) == 0 ? 1.0f : 0.0f;
    return p;
}

// Noise with impulses, silences and stretches of tiny values (which the combs' rounding
// of small values acts on).
float inputSample (juce::Random& random, int i)
{
    // The input cycles through four 3000-sample stretches. For example, i = 7500 gives (2) % 4 =
    // 2, which is silence, and i = 10000 gives 3, which is noise scaled by 1e-30.
    switch ((i / 3000) % 4)
    {
        case 0: return random.nextFloat() - 0.5f;
        // Within this stretch an impulse falls on every multiple of 700. For example, i = 3500
        // gives 1.0.
        case 1: return i % 700 == 0 ? 1.0f : 0.0f;
        case 2: return 0.0f;
        default: return (random.nextFloat() - 0.5f) * 1.0e-30f;
    }
}

struct Case
{
    const char* name;
    double rate;
    bool stereo;
    std::vector<int> blockSizes; // taken in turn
    // When false, the case runs with denormal support explicitly enabled instead of flushed to
    // zero.
    bool flushDenormals;
};
}

// BlockReverb must be juce::Reverb, only faster: the same bits for every sample, across
// rates, layouts, block sizes that fall on and across its stretches and the lines' ends,
// parameter changes mid-glide, freezes and resets.
TEST (BlockReverb, MatchesJuceReverbBitForBit)
{
    const Case cases[] = {
        { "stereo 48 kHz, 512-sample blocks", 48000.0, true, { 512 }, true },
        { "stereo 44.1 kHz, odd blocks", 44100.0, true, { 1, 7, 63, 64, 65, 333, 1000 }, true },
        { "mono 48 kHz, odd blocks", 48000.0, false, { 5, 64, 129, 700 }, true },
        { "stereo 96 kHz, 32-sample blocks", 96000.0, true, { 32 }, true },
        { "mono 22.05 kHz, long blocks", 22050.0, false, { 4096 }, true },
        { "stereo 8 kHz, lines shorter than a block", 8000.0, true, { 512, 61 }, true },
        { "stereo 48 kHz, denormals kept", 48000.0, true, { 256, 3 }, false },
    };

    for (const auto& c : cases)
    {
        // The ScopedNoDenormals lives until the end of the iteration and is then released. The
        // other branch turns denormals on, so no case inherits the previous case's mode.
        std::unique_ptr<juce::ScopedNoDenormals> noDenormals;
        if (c.flushDenormals)
            noDenormals = std::make_unique<juce::ScopedNoDenormals>();
        else
            juce::FloatVectorOperations::disableDenormalisedNumberSupport (false);

        juce::Reverb plain;
        BlockReverb block;
        plain.setSampleRate (c.rate);
        block.setSampleRate (c.rate);

        // The seed is fixed. Each random draw is made once and handed to both reverbs, so they
        // always see identical input and settings.
        juce::Random random (17);
        constexpr int total = 48000;
        const int channels = c.stereo ? 2 : 1;
        juce::AudioBuffer<float> expected (channels, total), actual (channels, total);

        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < total; ++i)
                expected.setSample (ch, i, inputSample (random, i));

        // Both buffers start identical and are processed in place, one by each reverb.
        actual.makeCopyOf (expected);

        int blocks = 0;
        for (int start = 0; start < total; ++blocks)
        {
            // Block sizes are taken in turn, and the last block is clipped to what remains. With {
            // 512 } and 48000 samples, 93 full blocks cover 47616 samples, leaving a final block
            // of 384.
            const int n = std::min (c.blockSizes[(size_t) blocks % c.blockSizes.size()], total - start);

            // New settings most blocks, so the glides are caught at every point; now and
            // then a reset.
            if (random.nextInt (4) != 0)
            {
                const auto p = randomParameters (random);
                plain.setParameters (p);
                block.setParameters (p);
            }

            // Roughly one block in sixty resets both reverbs, after any new settings for that
            // block.
            if (random.nextInt (60) == 0)
            {
                plain.reset();
                block.reset();
            }

            if (c.stereo)
            {
                plain.processStereo (expected.getWritePointer (0, start), expected.getWritePointer (1, start), n);
                block.processStereo (actual.getWritePointer (0, start), actual.getWritePointer (1, start), n);
            }
            else
            {
                plain.processMono (expected.getWritePointer (0, start), n);
                block.processMono (actual.getWritePointer (0, start), n);
            }

            start += n;
        }

        for (int ch = 0; ch < channels; ++ch)
            EXPECT_TRUE (bitEqual (expected.getReadPointer (ch), actual.getReadPointer (ch), total)) << c.name << ", channel " << ch;

        // Ensures the output is not all zero, so the bit match is not between two silent buffers.
        EXPECT_GT (expected.getMagnitude (0, total), 0.0f) << c.name;
        EXPECT_EQ (block.getParameters().roomSize, plain.getParameters().roomSize) << c.name;
    }

    // Denormal support is left enabled when the test ends.
    juce::FloatVectorOperations::disableDenormalisedNumberSupport (false);
}

// Settings given at once (a stage's first settings after prepare) are juce::Reverb's
// when it is given them before its sample rate: nothing glides from the defaults, and
// later settings glide from them as usual.
TEST (BlockReverb, SettingsAtOnceMatchJuceReverbGivenThemBeforeItsRate)
{
    juce::ScopedNoDenormals noDenormals;

    for (const bool stereo : { true, false })
    {
        juce::Random random (29);
        const auto first = randomParameters (random);
        juce::Reverb plain;
        BlockReverb block;

        // The order differs on purpose: plain gets its settings before its rate, while block gets
        // its rate first and then jumpTo.
        plain.setParameters (first);
        plain.setSampleRate (48000.0);
        block.setSampleRate (48000.0);
        block.jumpTo (first);

        constexpr int total = 24000, blockSize = 480;
        const int channels = stereo ? 2 : 1;
        juce::AudioBuffer<float> expected (channels, total), actual (channels, total), input (channels, total);

        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < total; ++i)
                input.setSample (ch, i, inputSample (random, i));

        expected.makeCopyOf (input);
        actual.makeCopyOf (input);

        for (int start = 0; start < total; start += blockSize)
        {
            // At sample 4800, the start of block ten, both reverbs get new settings and glide
            // towards them from the first ones.
            if (start == 10 * blockSize)
            {
                const auto p = randomParameters (random);
                plain.setParameters (p);
                block.setParameters (p);
            }

            if (stereo)
            {
                plain.processStereo (expected.getWritePointer (0, start), expected.getWritePointer (1, start), blockSize);
                block.processStereo (actual.getWritePointer (0, start), actual.getWritePointer (1, start), blockSize);
            }
            else
            {
                plain.processMono (expected.getWritePointer (0, start), blockSize);
                block.processMono (actual.getWritePointer (0, start), blockSize);
            }
        }

        for (int ch = 0; ch < channels; ++ch)
            EXPECT_TRUE (bitEqual (expected.getReadPointer (ch), actual.getReadPointer (ch), total))
                << (stereo ? "stereo" : "mono") << ", channel " << ch;

        // The settings stood from the first sample: a reverb left to glide from its
        // defaults sounds otherwise.
        BlockReverb gliding;
        // This reverb gets the same first settings through setParameters after its rate, so it
        // glides from its defaults. Only the first block of the left channel is compared.
        gliding.setSampleRate (48000.0);
        gliding.setParameters (first);
        juce::AudioBuffer<float> glided (input);
        if (stereo)
            gliding.processStereo (glided.getWritePointer (0), glided.getWritePointer (1), blockSize);
        else
            gliding.processMono (glided.getWritePointer (0), blockSize);
        // A bit match here would mean jumpTo and a glide are indistinguishable, so the test would
        // prove nothing about settings applied at once.
        EXPECT_FALSE (bitEqual (glided.getReadPointer (0), actual.getReadPointer (0), blockSize));
    }
}
