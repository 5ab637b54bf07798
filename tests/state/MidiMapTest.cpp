/*
 * Tests MidiMap, which binds a parameter index to at most one MIDI controller (channel 1–16,
 * number 0–127) and a controller to at most one parameter. It also tests MidiMapText, which writes
 * a map as a ValueTree element and reads it back, skipping damaged entries. UserSettings is tested
 * for keeping saved mappings in the settings file beside the window scale. Parameter indexes come
 * from identifiers through TendraParams::indexOf, so no test hard-codes a position.
 */
#include <gtest/gtest.h>

#include "state/MidiMap.h"
#include "state/MidiMapText.h"
#include "state/ParameterIds.h"
#include "state/ParameterLayout.h"
#include "state/UserSettings.h"

namespace
{
const int cutoff = TendraParams::indexOf (ParamId::filtCutoff);
const int reso = TendraParams::indexOf (ParamId::filtReso);
const int morph = TendraParams::indexOf (ParamId::morph);
}

// One controller drives one parameter and a parameter follows one controller: learning a
// held controller moves it, learning another for a parameter lets the old one go.
TEST (MidiMap, AControllerDrivesOneParameterAndAParameterFollowsOne)
{
    MidiMap map;
    EXPECT_TRUE (map.empty());
    // bind returns the index of another parameter that lost this controller to it, or -1 when none
    // did.
    EXPECT_EQ (map.bind (cutoff, { 1, 74 }), -1);
    EXPECT_EQ (map.parameterOf ({ 1, 74 }), cutoff);
    EXPECT_EQ (map.parameterOf ({ 2, 74 }), -1); // the channel counts

    EXPECT_EQ (map.bind (reso, { 1, 74 }), cutoff); // moved, and who had it is said
    EXPECT_EQ (map.parameterOf ({ 1, 74 }), reso);
    EXPECT_FALSE (map.controllerOf (cutoff).has_value());

    EXPECT_EQ (map.bind (reso, { 16, 0 }), -1); // reso's own earlier controller is let go
    EXPECT_EQ (map.parameterOf ({ 1, 74 }), -1);
    EXPECT_EQ (map.controllerOf (reso), (MidiController { 16, 0 }));
    EXPECT_EQ (map.bind (reso, { 16, 0 }), -1); // learning it again changes nothing
    // One binding is left: reso took {1, 74} from cutoff, then let it go for {16, 0}.
    EXPECT_EQ (map.size(), 1);

    // The copy shows that rejected binds leave the map untouched. Channels outside 1–16, numbers
    // outside 0–127 and indexes outside 0 to ParamIndex::count - 1 all return -1.
    const auto before = map;
    for (const MidiController bad : { MidiController { 0, 1 }, { 17, 1 }, { 1, -1 }, { 1, 128 } })
        EXPECT_EQ (map.bind (morph, bad), -1);
    EXPECT_EQ (map.bind (-1, { 1, 1 }), -1);
    EXPECT_EQ (map.bind (ParamIndex::count, { 1, 1 }), -1);
    EXPECT_EQ (map, before);

    // forget takes the parameter index, not the controller.
    map.forget (reso);
    EXPECT_TRUE (map.empty());
}

TEST (MidiMap, EveryAddressIsOneControllerOfItsOwn)
{
    // Each of the 16 × 128 = 2048 pairs must get an address inside 0..numAddresses-1 that no
    // earlier pair took, and atAddress must give the same pair back.
    std::vector<bool> seen (MidiController::numAddresses);
    for (int channel = 1; channel <= 16; ++channel)
        for (int number = 0; number < 128; ++number)
        {
            const MidiController c { channel, number };
            ASSERT_GE (c.address(), 0);
            ASSERT_LT (c.address(), MidiController::numAddresses);
            EXPECT_FALSE (seen[(size_t) c.address()]);
            seen[(size_t) c.address()] = true;
            EXPECT_EQ (MidiController::atAddress (c.address()), c);
        }
}

// The element names parameters by identifier; what it carries reads back exactly.
TEST (MidiMapText, WrittenMappingsReadBack)
{
    MidiMap map;
    map.bind (cutoff, { 1, 74 });
    map.bind (morph, { 16, 127 });
    map.bind (TendraParams::indexOf (ParamId::probeTarget (2)), { 9, 0 });

    const auto tree = MidiMapText::toTree (map);
    EXPECT_EQ (tree.getType(), MidiMapText::elementType);
    ASSERT_EQ (tree.getNumChildren(), 3);
    // Children come out in parameter order, not bind order: morph was bound after cutoff yet is
    // first, so morph's index lies below cutoff's.
    EXPECT_EQ (tree.getChild (0).getProperty ("param").toString(), juce::String (ParamId::morph)); // parameter order
    EXPECT_EQ (MidiMapText::fromTree (tree), map);

    // Through XML text, as a state and the settings file carry it.
    const auto text = tree.createXml()->toString();
    // Going through a string checks that the values still read back when they arrive as plain XML
    // attribute text.
    EXPECT_EQ (MidiMapText::fromTree (juce::ValueTree::fromXml (text)), map);
    // An empty map writes an element with no children, which reads back as an empty map.
    EXPECT_TRUE (MidiMapText::fromTree (MidiMapText::toTree ({})).empty());
}

// A damaged entry is skipped and the others stand; of two entries for one parameter or
// one controller the later stands.
TEST (MidiMapText, DamagedEntriesAreSkipped)
{
    struct Case
    {
        const char* what;
        const char* xml;
        std::vector<std::pair<int, MidiController>> expected;
    };

    // Every case is parsed after this valid reso entry, so each case also shows that a bad entry
    // does not take a good one down with it.
    const juce::String good = R"(<mapping param="filtReso" channel="2" cc="71"/>)";
    const Case cases[] {
        { "no parameter", R"(<mapping channel="1" cc="74"/>)", {} },
        { "unknown parameter", R"(<mapping param="nothing" channel="1" cc="74"/>)", {} },
        { "no channel", R"(<mapping param="filtCutoff" cc="74"/>)", {} },
        { "channel 0", R"(<mapping param="filtCutoff" channel="0" cc="74"/>)", {} },
        { "channel 17", R"(<mapping param="filtCutoff" channel="17" cc="74"/>)", {} },
        { "cc 128", R"(<mapping param="filtCutoff" channel="1" cc="128"/>)", {} },
        { "negative", R"(<mapping param="filtCutoff" channel="1" cc="-4"/>)", {} },
        { "a fraction", R"(<mapping param="filtCutoff" channel="1.5" cc="74"/>)", {} },
        { "an exponent", R"(<mapping param="filtCutoff" channel="1" cc="7e1"/>)", {} },
        { "trailing text", R"(<mapping param="filtCutoff" channel="1" cc="74x"/>)", {} },
        { "many digits", R"(<mapping param="filtCutoff" channel="0001" cc="74"/>)", {} },
        { "empty", R"(<mapping param="filtCutoff" channel="" cc=""/>)", {} },
        { "another element", R"(<map param="filtCutoff" channel="1" cc="74"/>)", {} },
        { "white space is fine", R"(<mapping param="filtCutoff" channel=" 1 " cc="74"/>)", { { cutoff, { 1, 74 } } } },
        { "nested junk ignored", R"(<mapping param="filtCutoff" channel="1" cc="74"><x/></mapping>)", { { cutoff, { 1, 74 } } } },
        { "same parameter twice: the later", R"(<mapping param="filtCutoff" channel="1" cc="74"/><mapping param="filtCutoff" channel="1" cc="75"/>)",
          { { cutoff, { 1, 75 } } } },
        { "same controller twice: the later", R"(<mapping param="filtCutoff" channel="2" cc="71"/>)", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto tree = juce::ValueTree::fromXml ("<midiMappings>" + good + c.xml + "</midiMappings>");
        ASSERT_TRUE (tree.isValid());
        const auto map = MidiMapText::fromTree (tree);

        auto expected = c.expected;
        // In the "same controller" case, cutoff's entry uses the good entry's controller {2, 71}
        // and comes later, so reso loses it and only cutoff's binding remains.
        const bool resoTaken = juce::String (c.what).startsWith ("same controller");
        if (! resoTaken)
            expected.insert (expected.begin(), { reso, { 2, 71 } });
        else
            expected = { { cutoff, { 2, 71 } } };

        // The size check catches extra bindings that looking up the expected parameters alone
        // would miss.
        EXPECT_EQ (map.size(), (int) expected.size());
        for (const auto& [parameter, controller] : expected)
            EXPECT_EQ (map.controllerOf (parameter), controller) << parameter;
    }
}

// "Save mappings as default" keeps them in settings.xml beside the window's scale,
// written whole; a damaged file is reported and left as it is.
TEST (UserSettingsMappings, DefaultsAreKeptBesideTheWindowScale)
{
    // Uses the real settings file, deleted first and last; a missing file must load as no
    // mappings.
    const auto file = UserSettings::file();
    file.deleteFile();
    EXPECT_TRUE (UserSettings::load().midiMappings.empty());

    MidiMap map;
    map.bind (cutoff, { 3, 21 });
    map.bind (morph, { 3, 22 });

    // Each save returns an empty string on success. Saving the scale and then the mappings must
    // keep both values in the one file.
    EXPECT_EQ (UserSettings::saveWindowScale (1.5), "");
    EXPECT_EQ (UserSettings::saveMidiMappings (map), "");
    // No file ending in .part may be left beside the settings after the saves.
    EXPECT_EQ (file.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.part").size(), 0);

    auto loaded = UserSettings::load();
    EXPECT_EQ (loaded.midiMappings, map);
    EXPECT_EQ (loaded.windowScale, 1.5);

    map.forget (morph);
    EXPECT_EQ (UserSettings::saveMidiMappings (map), "");
    EXPECT_EQ (UserSettings::saveWindowScale (0.75), "");
    loaded = UserSettings::load();
    EXPECT_EQ (loaded.midiMappings, map);
    EXPECT_EQ (loaded.windowScale, 0.75);
    int elements = 0;
    const auto written = juce::XmlDocument::parse (file);
    for (auto* child : written->getChildIterator())
        elements += child->hasTagName ("midiMappings") ? 1 : 0;
    EXPECT_EQ (elements, 1) << "one element, not one per save";

    // A cut-off document loads as no mappings. Saving then refuses with a message naming the file
    // and leaves the damaged text as it was.
    ASSERT_TRUE (file.replaceWithText ("<TendraSett"));
    EXPECT_TRUE (UserSettings::load().midiMappings.empty());
    EXPECT_TRUE (UserSettings::saveMidiMappings (map).contains (file.getFullPathName()));
    EXPECT_EQ (file.loadFileAsString(), "<TendraSett");
    file.deleteFile();
}
