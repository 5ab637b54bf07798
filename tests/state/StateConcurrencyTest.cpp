#include <gtest/gtest.h>

#include "support/EditorDriver.h"
#include "support/StateHelpers.h"
#include "state/ParameterIds.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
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

namespace
{
// What a saved state holds of the patch, as text: every parameter's stored value and
// the three scan paths.
std::map<juce::String, juce::String> patchOf (const juce::MemoryBlock& block)
{
    std::map<juce::String, juce::String> patch;
    const auto xml = toXml (block);

    if (xml == nullptr)
        return patch;

    for (const auto* child : xml->getChildIterator())
    {
        if (child->hasTagName ("PARAM"))
            patch[child->getStringAttribute ("id")] = child->getStringAttribute ("value");
        else if (child->hasTagName ("scanPaths"))
            for (int n = 0; n < child->getNumAttributes(); ++n)
                patch["path " + child->getAttributeName (n)] = child->getAttributeValue (n);
    }

    return patch;
}
}

// Two host threads, one saving and one loading, while the audio thread runs, the window
// is open and the message thread applies presets: every save is one whole patch (one of
// the states loaded or one of the presets applied, never a mix), nothing deadlocks and
// the audio thread never waits. Run under ThreadSanitizer in CI.
TEST (StateConcurrency, TwoHostThreadsSaveAndLoadWhileAudioRunsPresetsApplyAndTheWindowIsOpen)
{
    auto patchFrom = [] (const std::function<void (TendraAudioProcessor&)>& make)
    {
        TendraAudioProcessor source;
        make (source);
        return save (source);
    };

    const auto stateA = patchFrom ([] (auto& p)
    {
        p.applyPreset (1);
        p.setScanPathFromString (2, "0.1,0.1;0.9,0.9");
    });
    const auto stateB = patchFrom ([] (auto& p)
    {
        juce::Random random (99);
        p.randomizePatch (false, false, false, false, random);
    });
    const int presets[] { 3, 6 };
    std::vector<std::map<juce::String, juce::String>> whole { patchOf (stateA), patchOf (stateB) };
    for (int preset : presets)
        whole.push_back (patchOf (patchFrom ([preset] (auto& p) { p.applyPreset (preset); })));
    ASSERT_NE (whole[0], whole[1]);

    TendraAudioProcessor p;
    p.setRateAndBufferSizeDetails (48000.0, 256);
    p.prepareToPlay (48000.0, 256);
    load (p, stateA);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 }, saves { 0 }, loads { 0 }, mixed { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;

        while (! stop.load())
        {
            buffer.clear();
            p.processBlock (buffer, midi);
            blocks.fetch_add (1);
        }
    });

    std::thread saver ([&]
    {
        while (! stop.load())
        {
            if (std::find (whole.begin(), whole.end(), patchOf (save (p))) == whole.end())
                mixed.fetch_add (1);
            saves.fetch_add (1);
        }
    });

    std::thread loader ([&]
    {
        for (int n = 0; ! stop.load(); ++n)
        {
            load (p, n % 2 == 0 ? stateB : stateA);
            loads.fetch_add (1);
        }
    });

    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditorIfNeeded());
        juce::Image canvas (juce::Image::ARGB, 920, 600, true);

        for (int round = 0; round < 30 || saves.load() < 20 || loads.load() < 20; ++round)
        {
            p.applyPreset (presets[round % 2]);
            EditorDriver::pumpFor (10);
            juce::Graphics g (canvas);
            editor->paintEntireComponent (g, false);
        }

        p.editorBeingDeleted (editor.get());
    }

    stop = true;
    audio.join();
    saver.join();
    loader.join();

    EXPECT_EQ (mixed.load(), 0) << "of " << saves.load() << " saves";
    EXPECT_GT (blocks.load(), 10);
}
