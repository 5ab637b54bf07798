#include <gtest/gtest.h>

#include "support/ProcessorHarness.h"
#include "support/StateHelpers.h"
#include "state/MidiMapText.h"
#include "state/ParameterIds.h"
#include "state/ParameterLayout.h"
#include "state/UserSettings.h"

// The learned controllers are part of the patch: saved with the state and restored
// with it, undone and redone, and left alone by what changes the sound (RANDOM, factory
// and user presets). A state without them brings the user's default mappings, and so
// does a new instance.

using namespace StateHelpers;

namespace
{
int indexOf (const juce::String& id)
{
    if (const int index = TendraParams::indexOf (id); index >= 0)
        return index;
    throw std::runtime_error ("no parameter " + id.toStdString());
}

MidiMap someMappings()
{
    MidiMap map;
    map.bind (indexOf (ParamId::filtCutoff), { 1, 74 });
    map.bind (indexOf (ParamId::morph), { 16, 1 });
    map.bind (indexOf (ParamId::grainEnable), { 2, 64 });
    map.bind (indexOf (ParamId::probeTarget (3)), { 10, 0 });
    return map;
}

MidiMap otherMappings()
{
    MidiMap map;
    map.bind (indexOf (ParamId::mix), { 5, 5 });
    return map;
}

/** The user's default mappings for the length of a test. */
struct UserDefaults
{
    explicit UserDefaults (const MidiMap& map) { EXPECT_EQ (UserSettings::saveMidiMappings (map), ""); }
    ~UserDefaults() { UserSettings::file().deleteFile(); }
};
}

// Saved and loaded whole, written again by every later save (also after a load that
// carried them), replacing whatever the loading processor had.
TEST (MidiMappingsInThePatch, AStateRoundTripKeepsThem)
{
    TendraAudioProcessor p;
    p.midiMappings.set (someMappings());
    p.setParam (ParamId::feed, 0.03f);
    const auto block = save (p);

    const auto xml = toXml (block);
    const auto* element = xml->getChildElement (xml->getNumChildElements() - 1);
    ASSERT_TRUE (element->hasTagName ("midiMappings"));
    EXPECT_EQ (element->getNumChildElements(), 4);

    TendraAudioProcessor q;
    q.midiMappings.set (otherMappings());
    load (q, block);
    EXPECT_EQ (q.midiMappings.get(), someMappings());
    EXPECT_FLOAT_EQ (plain (q, ParamId::feed), 0.03f);
    EXPECT_EQ (save (q), block);

    // Forgetting them all is kept too: an empty element, not the defaults.
    const UserDefaults defaults (otherMappings());
    q.midiMappings.set ({});
    const auto empty = save (q);
    load (p, empty);
    EXPECT_TRUE (p.midiMappings.get().empty());
}

// Garbage in the element, or in its entries, costs only the damaged entries: the
// parameters, paths, seed and the good entries load.
TEST (MidiMappingsInThePatch, AStateWithGarbageInTheElementLoadsTheRest)
{
    TendraAudioProcessor source;
    source.midiMappings.set (someMappings());
    source.setParam (ParamId::filtReso, 0.7f);
    source.setScanPathFromString (2, "0.1000,0.1000;0.9000,0.9000");

    const char* garbage[] {
        R"(<mapping param="filtCutoff" channel="one" cc="74"/>)",
        R"(<mapping param="" channel="1" cc="1"/>)",
        R"(<mapping param="filtReso" channel="99999999999999999999999" cc="1e999999999"/>)",
        R"(<mapping param="filtReso" channel="-1" cc="nan"/>)",
        R"(<PARAM id="filtReso" value="0.1"/>)",
        R"(<mapping><mapping param="filtReso" channel="1" cc="2"/></mapping>)",
        R"(<mapping param="filtReso" channel="1" cc="2" cc2="3">text</mapping>)", // extra attribute and text: still one entry
    };

    for (size_t g = 0; g < std::size (garbage); ++g)
    {
        SCOPED_TRACE (garbage[g]);
        auto xml = toXml (save (source));
        auto* element = xml->getChildByName ("midiMappings");
        element->setAttribute ("junk", juce::String::fromUTF8 ("\xc3\xa9t\xc3\xa9"));
        element->prependChildElement (juce::XmlDocument::parse (garbage[g]).release());

        TendraAudioProcessor p;
        load (p, toBlock (*xml));

        auto expected = someMappings();
        if (g == std::size (garbage) - 1)
            expected.bind (indexOf (ParamId::filtReso), { 1, 2 });

        EXPECT_EQ (p.midiMappings.get(), expected);
        EXPECT_FLOAT_EQ (plain (p, ParamId::filtReso), 0.7f);
        EXPECT_EQ (p.scanPathToString (2), "0.1000,0.1000;0.9000,0.9000");

        // The next save writes the element afresh: what was read, nothing of the garbage.
        const auto again = toXml (save (p));
        EXPECT_TRUE (again->getChildByName ("midiMappings")->isEquivalentTo (
            MidiMapText::toTree (expected).createXml().get(), false));
    }

    // An element that holds nothing readable, or no element at all in a damaged place.
    auto xml = toXml (save (source));
    xml->getChildByName ("midiMappings")->deleteAllChildElements();
    xml->getChildByName ("midiMappings")->addTextElement ("74 -> cutoff");
    TendraAudioProcessor p;
    p.midiMappings.set (otherMappings());
    load (p, toBlock (*xml));
    EXPECT_TRUE (p.midiMappings.get().empty());
    EXPECT_FLOAT_EQ (plain (p, ParamId::filtReso), 0.7f);
}

// A state saved before there were mappings brings the user's defaults, whatever the
// processor had; a new instance starts with them; without defaults, with none.
TEST (MidiMappingsInThePatch, WithoutTheElementTheUsersDefaultsApply)
{
    TendraAudioProcessor old;
    auto xml = toXml (save (old));
    xml->removeChildElement (xml->getChildByName ("midiMappings"), true);
    const auto oldState = toBlock (*xml);

    {
        TendraAudioProcessor p;
        p.midiMappings.set (otherMappings());
        load (p, oldState);
        EXPECT_TRUE (p.midiMappings.get().empty());
    }

    const UserDefaults defaults (someMappings());

    {
        TendraAudioProcessor fresh;
        EXPECT_EQ (fresh.midiMappings.get(), someMappings());

        fresh.midiMappings.set (otherMappings());
        load (fresh, oldState);
        EXPECT_EQ (fresh.midiMappings.get(), someMappings());
    }

    // A damaged settings file: no defaults, and nothing fails.
    ASSERT_TRUE (UserSettings::file().replaceWithText ("<TendraSettings><midiMappings><mapping param="));
    TendraAudioProcessor damaged;
    EXPECT_TRUE (damaged.midiMappings.get().empty());
}

// A preset changes the sound, not the user's controller: RANDOM with any locks, every
// factory preset and a user's preset (a saved state with mappings of its own) leave the
// mappings as they are. Loading the same bytes as a state replaces them.
TEST (MidiMappingsInThePatch, PresetsAndRollsLeaveThemAlone)
{
    TendraAudioProcessor p;
    p.midiMappings.set (someMappings());

    juce::Random random (3);
    for (int locks = 0; locks < 16; ++locks)
    {
        p.randomizePatch ((locks & 1) != 0, (locks & 2) != 0, (locks & 4) != 0, (locks & 8) != 0, random);
        EXPECT_EQ (p.midiMappings.get(), someMappings()) << "locks " << locks;
    }

    for (int i = 0; i < 8; ++i)
    {
        p.applyPreset (i);
        EXPECT_EQ (p.midiMappings.get(), someMappings()) << "preset " << i;
    }

    TendraAudioProcessor other;
    other.midiMappings.set (otherMappings());
    other.setParam (ParamId::filtReso, 0.6f);
    const auto presetFile = save (other);

    auto preset = TendraAudioProcessor::decodeState (presetFile.getData(), (int) presetFile.getSize());
    ASSERT_TRUE (preset.has_value());
    p.applyUserPreset (std::move (*preset));
    EXPECT_EQ (p.midiMappings.get(), someMappings());
    EXPECT_FLOAT_EQ (plain (p, ParamId::filtReso), 0.6f); // the sound did load

    load (p, presetFile);
    EXPECT_EQ (p.midiMappings.get(), otherMappings());
}

// A learn and a forget are steps of the history: undone and redone with the patch.
TEST (MidiMappingsInThePatch, LearnAndForgetAreUndoneAndRedone)
{
    ProcessorHarness h;
    auto& p = h.processor;
    const int cutoff = indexOf (ParamId::filtCutoff);

    {
        const PatchAction step (p, "Learn");
        p.midiMappings.bind (cutoff, { 1, 74 });
    }
    {
        const PatchAction step (p, "Forget");
        p.midiMappings.forget (cutoff);
    }

    ASSERT_TRUE (p.undo());
    EXPECT_EQ (p.midiMappings.get().controllerOf (cutoff), (MidiController { 1, 74 }));
    ASSERT_TRUE (p.undo());
    EXPECT_TRUE (p.midiMappings.get().empty());
    ASSERT_TRUE (p.redo());
    EXPECT_EQ (p.midiMappings.get().controllerOf (cutoff), (MidiController { 1, 74 }));

    // The audio thread follows what the history restored.
    h.midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, 127), 0);
    h.run (64);
    EXPECT_EQ (plain (p, ParamId::filtCutoff), 20000.0f);

    ASSERT_TRUE (p.redo()); // the forget again (and the cutoff as it was then)
    const float cutoffNow = plain (p, ParamId::filtCutoff);
    h.midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, 0), 0);
    h.run (64);
    EXPECT_EQ (plain (p, ParamId::filtCutoff), cutoffNow);
    EXPECT_NE (cutoffNow, 20.0f);
}

// The crossing under load: while the audio thread follows blocks full of control changes
// and hands over what it hears, the message thread learns, forgets, undoes, saves and
// loads, and listens again and again. Every block follows only controllers some map held
// (a parameter no map ever named never moves), and the map ends as the last change left
// it. Run under ThreadSanitizer too.
TEST (MidiMappingsConcurrency, LearnForgetAndLoadWhileBlocksFollowControllers)
{
    TendraAudioProcessor p;
    p.setRateAndBufferSizeDetails (48000.0, 256);
    p.prepareToPlay (48000.0, 256);

    const int learnable[] { indexOf (ParamId::filtCutoff), indexOf (ParamId::filtReso), indexOf (ParamId::grainEnable),
                            indexOf (ParamId::delayDiv), indexOf (ParamId::stereoWidth) };
    const int neverMapped = indexOf (ParamId::outputGain);
    const float gainBefore = plain (p, ParamId::outputGain);

    std::atomic<bool> done { false };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);

        for (int k = 0; ! done.load() || k < 50; ++k)
        {
            buffer.clear();
            midi.clear();
            for (int e = 0; e < 64; ++e)
                midi.addEvent (juce::MidiMessage::controllerEvent (1 + e % 4, 10 + (e + k) % 12, (e * 7 + k) % 128), e * 4);
            p.processBlock (buffer, midi);
            blocks.fetch_add (1);
        }
    });

    MidiMap last;
    int heard = 0;

    for (int round = 0; round < 300 || blocks.load() < 100; ++round)
    {
        const int parameter = learnable[(size_t) round % std::size (learnable)];
        const MidiController controller { 1 + round % 4, 10 + round % 12 };

        switch (round % 5)
        {
            case 0: p.midiMappings.bind (parameter, controller); break;
            case 1: p.midiMappings.forget (parameter); break;
            case 2: { auto map = p.midiMappings.get(); map.bind (learnable[0], controller); p.midiMappings.set (map); break; }
            case 3: load (p, save (p)); break;
            default:
                if (p.midiMappings.takeHeard())
                    ++heard;
                p.midiMappings.listen();
                break;
        }

        last = p.midiMappings.get();
        std::this_thread::yield();
    }

    done = true;
    audio.join();

    EXPECT_EQ (p.midiMappings.get(), last);
    EXPECT_EQ (plain (p, ParamId::outputGain), gainBefore) << "a parameter no map named moved";
    EXPECT_FALSE (last.controllerOf (neverMapped).has_value());
    EXPECT_GT (heard, 0);
    EXPECT_GE (blocks.load(), 100);
}
