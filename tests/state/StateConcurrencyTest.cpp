#include <gtest/gtest.h>

#include "support/StateHelpers.h"
#include "state/ParameterIds.h"

#include <atomic>
#include <thread>

using namespace StateHelpers;

namespace
{
// Whether every value of both arrays of a slot is the same number: the audio thread
// paints a new constant before every capture, so a torn copy shows as a mix.
bool isOneWholeCapture (const juce::XmlElement& morph, int slot)
{
    const auto u = FloatArrayText::decode (morph.getStringAttribute ("u" + juce::String (slot)));
    const auto v = FloatArrayText::decode (morph.getStringAttribute ("v" + juce::String (slot)));

    if (u.size() != (size_t) ReactionDiffusion::numCells || v.size() != u.size())
        return false;

    for (size_t i = 0; i < u.size(); ++i)
        if (u[i] != u[0] || v[i] != u[0])
            return false;

    return true;
}
}

TEST (StateConcurrency, SavesAndLoadsSeeWholeCapturesWhileBlocksCaptureAndClear)
{
    TendraAudioProcessor p;
    p.setRateAndBufferSizeDetails (48000.0, 800);
    p.prepareToPlay (48000.0, 800);
    p.setParam (ParamId::morphEnable, 1.0f); // the field holds still between the paint and the capture

    std::atomic<bool> saverDone { false };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 800);
        juce::MidiBuffer midi;

        for (int k = 1; ! saverDone.load() || k < 50; ++k)
        {
            const float value = (float) (k % 1000) / 1000.0f;
            std::fill (p.field.u.begin(), p.field.u.end(), value);
            std::fill (p.field.v.begin(), p.field.v.end(), value);
            p.snapshots.requestCapture ((k % 2));

            if (k % 7 == 0)
                p.snapshots.requestClear (((k / 7) % 2));

            buffer.clear();
            p.processBlock (buffer, midi);
            blocks.fetch_add (1);
        }
    });

    while (blocks.load() < 1)
        std::this_thread::yield();

    int slotsSeen = 0;

    for (int i = 0; i < 120; ++i)
    {
        const auto block = save (p);
        const auto xml = toXml (block);
        ASSERT_NE (xml, nullptr);
        const auto* morph = xml->getChildByName ("morph");
        ASSERT_NE (morph, nullptr);

        for (int s = 0; s < 2; ++s)
        {
            if (morph->hasAttribute ("u" + juce::String (s)))
            {
                ++slotsSeen;
                EXPECT_TRUE (isOneWholeCapture (*morph, s)) << "save " << i << " slot " << s;
            }
        }

        if (i % 3 == 0)
            load (p, block); // hands the same whole captures back to the audio thread
    }

    saverDone = true;
    audio.join();

    EXPECT_GT (slotsSeen, 0);

    // What the last loads installed is whole too.
    for (size_t s = 0; s < 2; ++s)
    {
        if (p.field.hasSnap[s].load())
        {
            for (float x : p.field.snapU[s])
                ASSERT_EQ (x, p.field.snapV[s][0]);
        }
    }
}
