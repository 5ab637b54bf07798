/*
 * Tests the processor's save and load path through the helpers save, load, toXml, toBlock and
 * takeRequests. A saved block is the four bytes "VC2!", a little-endian length, one line of XML
 * and a closing null byte. Each test builds a processor, moves its parameters, scan paths or
 * snapshots, saves, then edits the XML or the raw bytes and loads the result into the same or a
 * fresh processor. Snapshot slots are read only after takeRequests, which the tests call after
 * every capture, clear or load. The cases cover exact round trips, host announcements, partial or
 * bad snapshot slots, clamping, missing parameters, foreign roots, duplicates, damaged blocks and
 * the seed number.
 */
#include <gtest/gtest.h>

#include "state/ParameterLayout.h"
#include "support/StateHelpers.h"
#include "state/ParameterIds.h"

#include <algorithm>
#include <map>
#include <cmath>
#include <limits>

using namespace StateHelpers;

namespace
{
// Length of every whole snapshot slot: an encoded array of any other length must be refused on
// load.
constexpr size_t cells = (size_t) ReactionDiffusion::numCells;

// A processor with every parameter moved off its default, three paths and both
// snapshots taken from an evolved field.
void makeEverythingNonDefault (TendraAudioProcessor& p)
{
    // Legal values only: a switch set to 0.79 would read back as 1.
    for (auto* parameter : p.getParameters())
    {
        auto& ranged = *dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const auto& range = ranged.getNormalisableRange();
        // Spreads the parameters over the range by their index: index 0 gives 0.37, index 1 gives
        // 0.98, and index 2 gives fmod (1.59, 1) = 0.59. The value is snapped to a legal value
        // before it is set, so it survives a save unchanged.
        const float x = std::fmod (0.37f + 0.61f * (float) parameter->getParameterIndex(), 1.0f);
        ranged.setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (range.convertFrom0to1 (x))));
    }

    // Three paths of two, three and two points; path 2 lies partly outside 0 to 1, and the round
    // trip compares only the strings the processor produces.
    p.setScanPathFromString (0, "0.1000,0.2000;0.8000,0.3000");
    p.setScanPathFromString (1, "0.5000,0.5000;0.5100,0.9000;0.2000,0.6000");
    p.setScanPathFromString (2, "-0.2500,1.5000;0.0000,0.0000");

    // Slot 0 is captured after 200 steps from seed 5 and slot 1 after 50 more, so the two slots
    // hold different fields. Each capture is taken before the field moves on again.
    p.field.seed (5);
    for (int i = 0; i < 200; ++i)
        p.field.step();
    p.snapshots.requestCapture (0);
    takeRequests (p);

    for (int i = 0; i < 50; ++i)
        p.field.step();
    p.snapshots.requestCapture (1);
    takeRequests (p);
}

// Returns null when there is no such child, and the tests dereference the result without checking
// it.
juce::XmlElement* child (juce::XmlElement& root, const char* tag) { return root.getChildByName (tag); }
}

TEST (StatePersistence, FreshProcessorWritesDefaultsAndEmptyExtras)
{
    TendraAudioProcessor p;
    const auto block = save (p);
    const auto* bytes = static_cast<const char*> (block.getData());
    const auto size = block.getSize();

    EXPECT_EQ (std::string (bytes, 4), "VC2!");
    // The length counts only the XML text: 4 magic bytes, 4 length bytes and the trailing null are
    // left out. For example, a block of 1000 bytes carries a length of 991.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) size - 9);
    EXPECT_EQ (bytes[size - 1], '\0');
    // The null byte follows directly after the '>' that closes the root element, with no newline
    // between them.
    EXPECT_EQ (bytes[size - 2], '>');

    const std::string text (bytes + 8, size - 9);
    EXPECT_EQ (text.find ('\n'), std::string::npos);
    EXPECT_EQ (text.rfind (R"(<?xml version="1.0" encoding="UTF-8"?>)", 0), 0u);

    const auto xml = toXml (block);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("TendraState"));
    // 126 PARAM children, followed by scanPaths, morph, seed and midiMappings in that order.
    ASSERT_EQ (xml->getNumChildElements(), 130);

    // The framework keeps the PARAM children in its own order; they are found by id.
    for (const auto& definition : TendraParams::definitions())
    {
        const auto* param = xml->getChildByAttribute ("id", definition.id);
        ASSERT_NE (param, nullptr) << definition.id;
        EXPECT_TRUE (param->hasTagName ("PARAM"));
        EXPECT_FLOAT_EQ ((float) param->getDoubleAttribute ("value"), definition.defaultValue) << definition.id;
    }

    // The PARAM children come first, so the four extras are at indices 126 to 129.
    for (int i = 0; i < 126; ++i)
        EXPECT_TRUE (xml->getChildElement (i)->hasTagName ("PARAM")) << i;

    const auto* paths = xml->getChildElement (126);
    EXPECT_TRUE (paths->hasTagName ("scanPaths"));
    EXPECT_EQ (paths->getNumAttributes(), 3);
    for (const char* id : { "s0", "s1", "s2" })
    {
        EXPECT_TRUE (paths->hasAttribute (id));
        // Every path attribute is written even when the path is empty, so an empty path reads back
        // as empty and is not left untouched.
        EXPECT_EQ (paths->getStringAttribute (id), "");
    }

    const auto* morph = xml->getChildElement (127);
    EXPECT_TRUE (morph->hasTagName ("morph"));
    // A fresh processor has no captured slot, so morph is written with no attributes.
    EXPECT_EQ (morph->getNumAttributes(), 0);

    const auto* seed = xml->getChildElement (128);
    EXPECT_TRUE (seed->hasTagName ("seed"));
    EXPECT_EQ (seed->getNumAttributes(), 1);
    EXPECT_EQ (seed->getStringAttribute ("value"), "1");

    const auto* mappings = xml->getChildElement (129);
    EXPECT_TRUE (mappings->hasTagName ("midiMappings"));
    EXPECT_EQ (mappings->getNumAttributes(), 0);
    EXPECT_EQ (mappings->getNumChildElements(), 0);
}

TEST (StatePersistence, RoundTripIntoAFreshProcessorIsExact)
{
    TendraAudioProcessor p;
    makeEverythingNonDefault (p);
    const auto block = save (p);

    TendraAudioProcessor q;
    load (q, block);
    takeRequests (q);

    int changed = 0;
    for (const auto& definition : TendraParams::definitions())
    {
        EXPECT_EQ (plain (q, definition.id), plain (p, definition.id)) << definition.id;
        changed += plain (p, definition.id) != definition.defaultValue ? 1 : 0;
    }
    // A few parameters may land on their default by chance. More than 100 changed values show that
    // the round trip is not just comparing defaults.
    EXPECT_GT (changed, 100);

    for (int n = 0; n < 3; ++n)
        EXPECT_EQ (q.scanPathToString (n), p.scanPathToString (n));

    for (size_t s = 0; s < 2; ++s)
    {
        EXPECT_TRUE (q.field.hasSnap[s].load());
        EXPECT_TRUE (bitEqual (q.field.snapU[s], p.field.snapU[s])) << s;
        EXPECT_TRUE (bitEqual (q.field.snapV[s], p.field.snapV[s])) << s;
    }

    // Saving the loaded processor reproduces the original block byte for byte.
    EXPECT_EQ (save (q), block);

    const auto xml = toXml (block);
    const auto* morph = child (*xml, "morph");
    ASSERT_EQ (morph->getNumAttributes(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (morph->getAttributeName (i), juce::StringArray ({ "u0", "v0", "u1", "v1" })[i]);
        // All four attributes have the same length because every slot holds cells floats.
        EXPECT_EQ (morph->getAttributeValue (i).length(), 65536);
    }
}

TEST (StatePersistence, SwitchesAndChoicesReportTheirStoredValueAfterALoad)
{
    // A host leaves switches and choices between their legal values, saves, and loads
    // that state back: each must then report exactly what the state holds, although
    // the tree sees no change in the plain value, and every host must hear it again
    // (some keep their own copy of the fraction they sent).
    struct Heard : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { values[index] = value; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        std::map<int, float> values;
    };

    TendraAudioProcessor p;
    // These fractions fall between legal values. They are cycled over every discrete and boolean
    // parameter in order.
    const float fractions[] = { 0.23f, 0.77f, 0.49f, 0.51f, 0.04f };
    int discrete = 0;

    for (auto* parameter : p.getParameters())
        if (parameter->isDiscrete() || parameter->isBoolean())
            parameter->setValueNotifyingHost (fractions[discrete++ % std::size (fractions)]);

    const auto& definitions = TendraParams::definitions();
    // The count must equal the toggle and choice definitions, so no discrete parameter was
    // skipped.
    ASSERT_EQ (discrete, std::count_if (definitions.begin(), definitions.end(), [] (const auto& d)
                                        { return d.kind == TendraParams::Kind::toggle || d.kind == TendraParams::Kind::choice; }));
    const auto block = save (p);
    const auto xml = toXml (block);

    Heard heard;
    // The listener is attached only for the load, so it records only what the load announced.
    p.addListener (&heard);
    load (p, block);
    p.removeListener (&heard);

    for (auto* parameter : p.getParameters())
    {
        if (! parameter->isDiscrete() && ! parameter->isBoolean())
            continue;

        auto& ranged = *dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const auto id = ranged.getParameterID();
        const float stored = (float) xml->getChildByAttribute ("id", id)->getDoubleAttribute ("value");
        EXPECT_EQ (ranged.getValue(), ranged.convertTo0to1 (stored)) << id;
        EXPECT_EQ (plain (p, id), stored) << id;
        // The plain value does not change during the load, yet the test requires the load to
        // announce each parameter anyway.
        ASSERT_EQ (heard.values.count (ranged.getParameterIndex()), 1u) << id << " was not announced";
        EXPECT_EQ (heard.values[ranged.getParameterIndex()], ranged.convertTo0to1 (stored)) << id;
    }
}

TEST (StatePersistence, SnapshotsOnlyAsFarAsCaptured)
{
    TendraAudioProcessor p;
    // Slot 0 is captured and then cleared, so only slot 1 is written: morph carries just u1 and
    // v1.
    captureConstant (p, 0, 0.9f, 0.1f);
    captureConstant (p, 1, 0.3f, 0.7f);
    p.snapshots.requestClear (0);
    takeRequests (p);

    const auto block = save (p);
    const auto xml = toXml (block);
    const auto* morph = child (*xml, "morph");
    EXPECT_EQ (morph->getNumAttributes(), 2);
    EXPECT_TRUE (morph->hasAttribute ("u1") && morph->hasAttribute ("v1"));

    // Loading it leaves a captured A as it was.
    TendraAudioProcessor q;
    // q's slot 0 is captured before the load. Because the block has no u0 or v0, the load must
    // leave that slot as it was.
    captureConstant (q, 0, 0.5f, 0.25f);
    load (q, block);
    takeRequests (q);

    EXPECT_TRUE (q.field.hasSnap[0].load());
    EXPECT_EQ (q.field.snapU[0], std::vector<float> (cells, 0.5f));
    EXPECT_TRUE (q.field.hasSnap[1].load());
    EXPECT_EQ (q.field.snapV[1], std::vector<float> (cells, 0.7f));
}

TEST (StatePersistence, LoadedSlotsThatDoNotFitLeaveTheSlotAlone)
{
    const auto whole = FloatArrayText::encode (std::vector<float> (cells, 0.75f));
    const auto shorter = FloatArrayText::encode (std::vector<float> (cells - 1, 0.75f));
    const auto tiny = FloatArrayText::encode (std::vector<float> (10, 0.75f));

    struct Case { const char* what; juce::String u0, v0; };
    // Each case spoils slot 0 in a different way. Slot 0 must keep its captured 0.5 and 0.25,
    // while slot 1 from the same block is still applied.
    const Case cases[] = {
        { "v0 one float short", whole, shorter },
        { "v0 missing", whole, {} },
        { "u0 not Base64", "%%%%", whole },
        { "u0 under 4 bytes", "AAA=", whole },
        { "equal arrays of another size", tiny, tiny },
    };

    for (const auto& c : cases)
    {
        TendraAudioProcessor p;
        captureConstant (p, 0, 0.5f, 0.25f);
        auto xml = toXml (save (p));
        auto* morph = child (*xml, "morph");
        // The attributes are rebuilt from nothing, and an empty String in a case means that
        // attribute is left out.
        morph->removeAllAttributes();
        if (c.u0.isNotEmpty()) morph->setAttribute ("u0", c.u0);
        if (c.v0.isNotEmpty()) morph->setAttribute ("v0", c.v0);
        morph->setAttribute ("u1", whole);
        morph->setAttribute ("v1", whole);

        load (p, toBlock (*xml));
        takeRequests (p);

        EXPECT_TRUE (p.field.hasSnap[0].load()) << c.what;
        EXPECT_EQ (p.field.snapU[0], std::vector<float> (cells, 0.5f)) << c.what;
        EXPECT_EQ (p.field.snapV[0], std::vector<float> (cells, 0.25f)) << c.what;
        EXPECT_EQ (p.field.snapU[1], std::vector<float> (cells, 0.75f)) << c.what; // B from the same load
    }
}

TEST (StatePersistence, LoadedFieldValuesAreKeptWithinZeroToOne)
{
    std::vector<float> u (cells, 0.5f);
    u[0] = std::nanf ("");
    u[1] = INFINITY;
    u[2] = -7.0f;
    u[3] = 1e30f;
    u[4] = -0.0f;

    TendraAudioProcessor p;
    auto xml = toXml (save (p));
    // Slot 1 gets the same array for both u1 and v1.
    child (*xml, "morph")->setAttribute ("u1", FloatArrayText::encode (u));
    child (*xml, "morph")->setAttribute ("v1", FloatArrayText::encode (u));
    load (p, toBlock (*xml));
    takeRequests (p);

    ASSERT_TRUE (p.field.hasSnap[1].load());
    const auto& got = p.field.snapU[1];
    // NaN becomes 0, infinity becomes 1, -7 becomes 0, and 1e30 becomes 1. The -0 at index 4 is
    // already in range, so it keeps its sign bit.
    EXPECT_EQ (got[0], 0.0f);
    EXPECT_EQ (got[1], 1.0f);
    EXPECT_EQ (got[2], 0.0f);
    EXPECT_EQ (got[3], 1.0f);
    EXPECT_TRUE (std::signbit (got[4])); // values in range keep their bits
    EXPECT_EQ (got[5], 0.5f);
}

TEST (StatePersistence, ParametersMissingOrUnreadableReturnToTheirDefaults)
{
    struct Case { const char* id; const char* value; float expected; };
    const Case cases[] = {
        { ParamId::filtCutoff, nullptr, 1500.0f },    // no PARAM child at all
        { ParamId::filtCutoff, "", 1500.0f },         // PARAM without a value
        { ParamId::filtCutoff, "nan", 1500.0f },
        { ParamId::filtCutoff, "1e9", 20000.0f },     // clamped by the framework
        { ParamId::filtCutoff, "-inf", 20.0f },
        { ParamId::mix, "0.25", 0.25f },
    };

    for (const auto& c : cases)
    {
        TendraAudioProcessor p;
        // Every case starts from cutoff 5000 and mix 0.5, so a result of 1500 shows a return to
        // the default and not a kept 5000.
        p.setParam (ParamId::filtCutoff, 5000.0f);
        p.setParam (ParamId::mix, 0.5f);
        auto xml = toXml (save (p));
        auto* param = xml->getChildByAttribute ("id", c.id);

        if (c.value == nullptr)
            xml->removeChildElement (param, true);
        else if (*c.value == 0)
            param->removeAttribute ("value");
        else
            param->setAttribute ("value", c.value);

        load (p, toBlock (*xml));
        EXPECT_FLOAT_EQ (plain (p, c.id), c.expected) << c.id << " " << (c.value ? c.value : "(no child)");
    }
}

TEST (StatePersistence, ForeignRootAndUnknownChildrenAreAppliedAndCarried)
{
    TendraAudioProcessor source;
    source.setParam (ParamId::feed, 0.02f);
    source.setScanPathFromString (1, "0.1000,0.1000;0.9000,0.9000");
    captureConstant (source, 0, 0.2f, 0.4f);

    auto xml = toXml (save (source));
    // The root gets another tag, and a PARAM with an unknown id is added. The load must still
    // apply everything it knows.
    xml->setTagName ("SomethingElse");
    auto* stray = xml->createNewChildElement ("PARAM");
    stray->setAttribute ("id", "noSuchParameter");
    stray->setAttribute ("value", "3");

    TendraAudioProcessor p;
    load (p, toBlock (*xml));
    takeRequests (p);

    EXPECT_FLOAT_EQ (plain (p, ParamId::feed), 0.02f);
    EXPECT_EQ (p.scanPathToString (1), "0.1000,0.1000;0.9000,0.9000");
    EXPECT_TRUE (p.field.hasSnap[0].load());

    const auto again = toXml (save (p));
    // The next save keeps the foreign root tag and the stray child. The four extras stay last, in
    // their fixed order.
    EXPECT_TRUE (again->hasTagName ("SomethingElse"));
    EXPECT_NE (again->getChildByAttribute ("id", "noSuchParameter"), nullptr);
    EXPECT_EQ (again->getChildElement (again->getNumChildElements() - 1)->getTagName(), "midiMappings");
    EXPECT_EQ (again->getChildElement (again->getNumChildElements() - 2)->getTagName(), "seed");
    EXPECT_EQ (again->getChildElement (again->getNumChildElements() - 3)->getTagName(), "morph");
    EXPECT_EQ (again->getChildElement (again->getNumChildElements() - 4)->getTagName(), "scanPaths");
}

TEST (StatePersistence, ScanPathsFollowTheirElement)
{
    struct Case { const char* what; bool element; const char* s1; juce::StringArray expected; };
    // Paths start as "0.2,0.2;0.4,0.4" and "0.3,0.3;0.5,0.5" and are written back with four
    // decimals. Without a scanPaths element the paths are left alone. With the element present, a
    // missing or empty attribute clears its path, and the points "bad" and "nan,1" are dropped
    // while the valid ones are kept.
    const Case cases[] = {
        { "no scanPaths element: paths stay", false, nullptr, { "0.2000,0.2000;0.4000,0.4000", "0.3000,0.3000;0.5000,0.5000", "" } },
        { "s1 empty clears it", true, "", { "0.6000,0.6000;0.7000,0.7000", "", "" } },
        { "s1 missing clears it", true, nullptr, { "0.6000,0.6000;0.7000,0.7000", "", "" } },
        { "bad points dropped", true, "0.1,0.1;bad;nan,1;0.9,0.9", { "0.6000,0.6000;0.7000,0.7000", "0.1000,0.1000;0.9000,0.9000", "" } },
    };

    for (const auto& c : cases)
    {
        TendraAudioProcessor p;
        p.setScanPathFromString (0, "0.2,0.2;0.4,0.4");
        p.setScanPathFromString (1, "0.3,0.3;0.5,0.5");
        auto xml = toXml (save (p));
        auto* paths = child (*xml, "scanPaths");

        if (! c.element)
            xml->removeChildElement (paths, true);
        else
        {
            paths->setAttribute ("s0", "0.6,0.6;0.7,0.7");
            paths->removeAttribute ("s1");
            if (c.s1 != nullptr)
                paths->setAttribute ("s1", c.s1);
        }

        load (p, toBlock (*xml));

        for (int n = 0; n < 3; ++n)
            EXPECT_EQ (p.scanPathToString (n), c.expected[n]) << c.what << ", path " << n;
    }
}

TEST (StatePersistence, DuplicateExtrasNeverShadowTheCurrentOnes)
{
    TendraAudioProcessor p;
    auto xml = toXml (save (p));
    auto* stale = new juce::XmlElement ("scanPaths");
    stale->setAttribute ("s0", "0.9,0.9;0.1,0.1");
    // A stale scanPaths is placed ahead of the real one before the load.
    xml->prependChildElement (stale);
    load (p, toBlock (*xml));

    p.setScanPathFromString (0, "0.3,0.3;0.6,0.6");
    const auto again = toXml (save (p));
    int count = 0;
    for (auto* e : again->getChildWithTagNameIterator ("scanPaths"))
        count += e != nullptr ? 1 : 0;

    // After the load and a change, the save writes a single scanPaths carrying the current path.
    // The stale copy was neither kept nor read in place of the new value.
    EXPECT_EQ (count, 1);
    EXPECT_EQ (child (*again, "scanPaths")->getStringAttribute ("s0"), "0.3000,0.3000;0.6000,0.6000");
}

TEST (StatePersistence, DamagedBlocksChangeNothing)
{
    TendraAudioProcessor p;
    makeEverythingNonDefault (p);
    const auto good = save (p);

    // Rewrites bytes 4 to 7 of the good block with the given length, least significant byte first,
    // so -1 becomes 0xFF in all four bytes.
    auto withLength = [&] (juce::int32 length)
    {
        juce::MemoryBlock block (good);
        auto* field = static_cast<char*> (block.getData()) + 4;
        for (int i = 0; i < 4; ++i)
            field[i] = (char) (((juce::uint32) length >> (8 * i)) & 0xFF);
        return block;
    };

    TendraAudioProcessor fresh;
    const auto other = save (fresh); // a different, valid state to damage
    juce::MemoryBlock wrongMagic (other);
    static_cast<char*> (wrongMagic.getData())[0] = 'X';

    // The damaged blocks are: lengths of 0 and -1, a header alone, the magic alone, nothing at
    // all, a wrong first byte, half a block, and 13 bytes holding a short malformed XML text
    // behind a header.
    const juce::MemoryBlock damaged[] = {
        withLength (0),
        withLength (-1),
        juce::MemoryBlock (other.getData(), 8),
        juce::MemoryBlock (other.getData(), 4),
        juce::MemoryBlock(),
        wrongMagic,
        juce::MemoryBlock (other.getData(), other.getSize() / 2), // XML cut in the middle
        juce::MemoryBlock ("VC2!\x05\0\0\0<a><\0", 13),       // malformed XML
    };

    for (size_t i = 0; i < std::size (damaged); ++i)
    {
        load (p, damaged[i]);
        // A refused block must leave no load waiting. The next save must equal the state from
        // before, byte for byte.
        EXPECT_FALSE (p.snapshots.isLoadWaiting()) << i;
        EXPECT_EQ (save (p), good) << i;
    }
}

// The patch's seed number (what the last Reseed or roll drew) follows the snapshots (only
// the learned controllers come after it), written by every save, also after a load that carried one; a state without it, or with a value
// that is no whole number an int holds, has the constructor's seed, 1.
TEST (StatePersistence, TheSeedNumberTravelsWithTheState)
{
    TendraAudioProcessor p;
    p.requestReseed();
    const int drawn = p.reseed.seed();
    const auto block = save (p);
    const auto xml = toXml (block);
    // The seed child is second from last, after morph and before midiMappings.
    const auto* written = xml->getChildElement (xml->getNumChildElements() - 2);
    EXPECT_TRUE (written->hasTagName ("seed"));
    EXPECT_EQ (written->getStringAttribute ("value"), juce::String (drawn));
    EXPECT_TRUE (xml->getChildElement (xml->getNumChildElements() - 3)->hasTagName ("morph"));

    TendraAudioProcessor q;
    load (q, block);
    EXPECT_EQ (q.reseed.patchSeedNumber(), drawn);
    // A load sets only the patch seed number and raises no reseed.
    EXPECT_FALSE (q.reseed.isRaised()); // the number only: the field goes on as it is
    EXPECT_EQ (save (q), block);

    struct Case { const char* value; int expected; };
    const Case cases[] = {
        { nullptr, 1 }, { "", 1 }, { "abc", 1 }, { "2.5", 1 }, { "1e12", 1 }, { "nan", 1 }, { "-inf", 1 },
        { "-7", -7 }, { "2147483647", 2147483647 }, { "-2147483648", std::numeric_limits<int>::min() },
        { "2147483648", 1 },
    };

    for (const auto& c : cases)
    {
        auto edited = toXml (block);
        auto* seed = edited->getChildByName ("seed");

        if (c.value == nullptr)
            edited->removeChildElement (seed, true);
        else
            seed->setAttribute ("value", c.value);

        // The number is set to 99 before each load, so an expected 1 proves the reset to the
        // constructor's seed and not a leftover value.
        q.reseed.setPatchSeedNumber (99);
        load (q, toBlock (*edited));
        EXPECT_EQ (q.reseed.patchSeedNumber(), c.expected) << (c.value != nullptr ? c.value : "(no element)");
    }
}
