#include <gtest/gtest.h>

#include "support/FullPatch.h"
#include "support/StateHelpers.h"
#include "state/ParameterIds.h"

#include <cstring>
#include <vector>

// The callbacks between two control ticks compute the next tick's field iterations
// ahead. Two processors take the same session, one working ahead and one in the plain
// order (every iteration in its tick's callback), while the session changes everything
// the iterations depend on between and within callbacks: feed, kill and flow, notes
// painting the field, re-seeds, the morph with its snapshots, a cell written directly,
// a second prepare. After every callback the field, the audio and the control changes
// of the two are the same bit for bit.

namespace
{
struct Session
{
    const char* name;
    double rate;
    std::vector<int> blockSizes; // taken in turn
};

bool sameAudio (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}

bool sameMidi (const juce::MidiBuffer& a, const juce::MidiBuffer& b)
{
    return a.data.size() == b.data.size() && std::memcmp (a.data.begin(), b.data.begin(), (size_t) a.data.size()) == 0;
}

// Changes one processor (both get the same calls): chosen by the callback's number and
// a generator both sessions draw alike.
void change (TendraAudioProcessor& p, int callback, juce::Random& random, juce::MidiBuffer& midi, int blockSize)
{
    namespace id = ParamId;

    switch (random.nextInt (40))
    {
        case 0: p.setParam (id::feed, 0.02f + 0.06f * random.nextFloat()); break;
        case 1: p.setParam (id::kill, 0.05f + 0.015f * random.nextFloat()); break;
        case 2: p.setParam (id::flow, random.nextFloat()); break;
        case 3: p.reseed.raise (random.nextInt (1000)); break;
        case 4: p.snapshots.requestCapture (random.nextInt (2)); break;
        case 5: p.setParam (id::morphEnable, p.apvts.getRawParameterValue (id::morphEnable)->load() > 0.5f ? 0.0f : 1.0f); break;
        case 6: p.setParam (id::morph, random.nextFloat()); break;
        case 7: p.field.v[(size_t) random.nextInt (ReactionDiffusion::numCells)] = random.nextFloat(); break;
        default: break;
    }

    // Notes often, at any place in the callback, now and then two at once.
    if (callback % 7 == 3 || random.nextInt (30) == 0)
        for (int n = 0; n < 1 + random.nextInt (2); ++n)
            midi.addEvent (juce::MidiMessage::noteOn (1, 36 + random.nextInt (60), (juce::uint8) (1 + random.nextInt (127))),
                           random.nextInt (blockSize));
}
}

TEST (FieldWorkAhead, GivesTheSameFieldAudioAndControlChangesAsThePlainOrder)
{
    const Session sessions[] = {
        { "96 kHz, 64-sample blocks", 96000.0, { 64 } },
        { "48 kHz, 32-sample blocks", 48000.0, { 32 } },
        { "44.1 kHz, blocks of every size", 44100.0, { 64, 17, 128, 1, 300, 735, 5 } },
        { "48 kHz, 200-sample blocks", 48000.0, { 200 } },
    };

    for (const auto& s : sessions)
    {
        TendraAudioProcessor ahead, plain;
        plain.setFieldWorkAhead (false);
        const int prepared = *std::max_element (s.blockSizes.begin(), s.blockSizes.end());

        for (auto* p : { &ahead, &plain })
        {
            FullPatch::everything (*p);
            p->setParam (ParamId::flow, 1.0f);
            p->setRateAndBufferSizeDetails (s.rate, prepared);
            p->prepareToPlay (s.rate, prepared);
        }

        juce::Random aheadRandom (21), plainRandom (21), noise (8);
        const int callbacks = (int) (12.0 * s.rate) / 64;
        int differing = 0;

        for (int c = 0; c < callbacks && differing == 0; ++c)
        {
            const int n = s.blockSizes[(size_t) c % s.blockSizes.size()];
            juce::AudioBuffer<float> aheadBuffer (2, n), plainBuffer (2, n);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    aheadBuffer.setSample (ch, i, noise.nextFloat() - 0.5f);
            plainBuffer.makeCopyOf (aheadBuffer);

            juce::MidiBuffer aheadMidi, plainMidi;
            change (ahead, c, aheadRandom, aheadMidi, n);
            change (plain, c, plainRandom, plainMidi, n);

            if (c == callbacks / 2)
                for (auto* p : { &ahead, &plain })
                    p->prepareToPlay (s.rate, prepared);

            ahead.processBlock (aheadBuffer, aheadMidi);
            plain.processBlock (plainBuffer, plainMidi);

            const bool same = StateHelpers::bitEqual (ahead.field.u, plain.field.u) && StateHelpers::bitEqual (ahead.field.v, plain.field.v)
                              && sameAudio (aheadBuffer, plainBuffer) && sameMidi (aheadMidi, plainMidi);
            differing += same ? 0 : 1;
            EXPECT_TRUE (same) << s.name << ": callback " << c;
        }

        EXPECT_EQ (ahead.getTickCount(), plain.getTickCount()) << s.name;

        // Both ways were taken: ticks using the work ahead, and ticks finding it unfit.
        EXPECT_GT (ahead.fieldLookahead().ticksTakingWorkAhead(), (int) ahead.getTickCount() / 4) << s.name;
        EXPECT_GT (ahead.fieldLookahead().ticksDiscardingWorkAhead(), 0) << s.name;
        EXPECT_EQ (plain.fieldLookahead().ticksTakingWorkAhead(), 0) << s.name;
    }
}
