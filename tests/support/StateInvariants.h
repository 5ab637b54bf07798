#pragma once

#include "state/ParameterLayout.h"
#include "support/FuzzProcessor.h"
#include "support/StateHelpers.h"
#include "modulation/TendraMod.h"
#include "state/MidiMapText.h"
#include "state/ParameterIds.h"
#include "state/UserSettings.h"

#include <cmath>
#include <string>
#include <utility>

/** What must hold after any byte sequence went through setStateInformation: the
    processor is unchanged or valid, and each snapshot slot is untouched or holds
    exactly what the block carried. Shared by the corpus replay test and the fuzzer;
    each check returns an empty text or what went wrong. */
namespace StateInvariants
{
constexpr size_t cells = (size_t) ReactionDiffusion::numCells;

/** A processor with something in every part a load may change, so a change shows. */
inline void prepareKnownState (TendraAudioProcessor& p)
{
    p.setParam (ParamId::filtCutoff, 3000.0f);
    p.setParam (ParamId::envTarget, TendraMod::morph); // the envelope moves the morph
    p.setScanPathFromString (0, "0.2,0.2;0.8,0.6");
    StateHelpers::captureConstant (p, 0, 0.75f, 0.125f);
    p.midiMappings.bind (ParamIndex::filtReso, { 2, 3 });
}

/** The learned controllers after a load of a readable block: those its midiMappings
    element names (each entry readable on its own; the map itself allows one controller
    per parameter and one parameter per controller), or the user's defaults when it has
    no such element. */
inline std::string checkMappings (TendraAudioProcessor& p, const juce::XmlElement* xml)
{
    const auto map = p.midiMappings.get();

    if (xml == nullptr)
        return {};

    const auto element = juce::ValueTree::fromXml (*xml).getChildWithName (MidiMapText::elementType);

    if (! element.isValid())
        return map == UserSettings::load().midiMappings ? std::string() : "a state without mappings did not bring the defaults";

    for (int parameter = 0; parameter < ParamIndex::count; ++parameter)
    {
        const auto controller = map.controllerOf (parameter);

        if (! controller)
            continue;

        // The entry it came from, read alone.
        bool named = false;
        for (const auto& entry : element)
        {
            juce::ValueTree alone (MidiMapText::elementType);
            alone.appendChild (entry.createCopy(), nullptr);
            named = named || MidiMapText::fromTree (alone).controllerOf (parameter) == controller;
        }

        if (! named)
            return "parameter " + std::to_string (parameter) + " follows a controller no entry names";
    }

    return {};
}

inline bool allFinite (const std::vector<float>& values, float low, float high)
{
    for (float x : values)
        if (! (x >= low && x <= high))
            return false;
    return true;
}

/** The slot a block should leave behind: the install rule worked out from the
    document independently of the processor's hand-over. */
struct ExpectedSlots
{
    std::array<bool, 2> replaced {};
    std::array<std::vector<float>, 2> u, v;
};

inline ExpectedSlots expectedSlots (const juce::XmlElement* xml)
{
    ExpectedSlots expected;

    if (xml == nullptr)
        return expected;

    const auto morph = juce::ValueTree::fromXml (*xml).getChildWithName ("morph");

    if (! morph.isValid())
        return expected;

    auto decode = [&] (const char* id)
    {
        auto values = FloatArrayText::decode (morph.getProperty (id).toString());
        for (auto& x : values)
            x = std::isnan (x) ? 0.0f : std::clamp (x, 0.0f, 1.0f);
        return values;
    };

    for (size_t s = 0; s < 2; ++s)
    {
        expected.u[s] = decode (s == 0 ? "u0" : "u1");
        expected.v[s] = decode (s == 0 ? "v0" : "v1");
        expected.replaced[s] = expected.u[s].size() == cells && expected.v[s].size() == cells;
    }

    return expected;
}

inline ExpectedSlots expectedSlots (const void* data, int size)
{
    return expectedSlots (StateBlock::readXml (data, size).get());
}

/** Checks p after loading a block into a processor set up by prepareKnownState (before
    holds a copy of its field, or at least of its snapshot slots, taken then) and running
    one block; expected is what the block should have installed. */
inline std::string checkAfterLoad (TendraAudioProcessor& p, const ReactionDiffusion& before, const ExpectedSlots& expected)
{
    for (const auto& d : TendraParams::definitions())
    {
        const float x = StateHelpers::plain (p, d.id);
        if (! (x >= d.start && x <= d.end))
            return "parameter " + d.id.toStdString() + " out of range: " + std::to_string (x);
    }

    const auto paths = p.getScanPaths();
    for (size_t n = 0; n < paths.size(); ++n)
        for (const auto& point : paths[n])
            if (! std::isfinite (point.x) || ! std::isfinite (point.y))
                return "scan path " + std::to_string (n) + " holds a point that is not finite";

    for (size_t s = 0; s < 2; ++s)
    {
        const auto& field = p.field;
        const bool filled = field.hasSnap[s].load();
        const bool untouched = filled == before.hasSnap[s].load()
                            && StateHelpers::bitEqual (field.snapU[s], before.snapU[s])
                            && StateHelpers::bitEqual (field.snapV[s], before.snapV[s]);
        const bool whole = filled
                        && StateHelpers::bitEqual (field.snapU[s], expected.u[s])
                        && StateHelpers::bitEqual (field.snapV[s], expected.v[s]);

        if (expected.replaced[s] ? ! whole : ! untouched)
            return "snapshot slot " + std::to_string (s) + (expected.replaced[s] ? " not installed whole" : " changed");

        if (field.snapU[s].size() != cells || field.snapV[s].size() != cells)
            return "snapshot slot " + std::to_string (s) + " resized";
    }

    if (! allFinite (p.field.u, 0.0f, 1.0f) || ! allFinite (p.field.v, 0.0f, 1.0f))
        return "field left 0..1";

    for (const auto& sum : p.modulation.modSum)
        if (! std::isfinite (sum.load()))
            return "a modulation sum is not finite";

    return {};
}

inline std::string checkAfterLoad (TendraAudioProcessor& p, const ReactionDiffusion& before, const void* data, int size)
{
    return checkAfterLoad (p, before, expectedSlots (data, size));
}

/** Saving p, loading that into a processor as a new instance and saving again gives the
    same block. The processor that loads is p itself, reset: the fuzzer keeps one. */
inline std::string checkRoundTrip (TendraAudioProcessor& p, FuzzProcessor& processors)
{
    const auto first = StateHelpers::save (p);
    auto& q = processors.fresh();
    StateHelpers::load (q, first);
    StateHelpers::takeRequests (q);

    if (StateHelpers::save (q) != first)
        return "a saved state does not load back to itself";

    return {};
}

/** The whole check for one block, on the fuzzer's processor: a known processor, the
    load, one block with a control tick, the invariants, then the round trip. A block
    that does not read changes nothing (checked), so its round trip is the known state's,
    checked once. */
inline std::string checkBlock (const void* data, int size, FuzzProcessor& processors)
{
    auto& p = processors.fresh();
    p.setRateAndBufferSizeDetails (48000.0, 800);
    p.prepareToPlay (48000.0, 800);
    prepareKnownState (p);

    // Only the snapshot slots of the known field are compared after the load; they are
    // copied into storage kept from input to input.
    static ReactionDiffusion before;
    for (size_t s = 0; s < 2; ++s)
    {
        before.snapU[s] = p.field.snapU[s];
        before.snapV[s] = p.field.snapV[s];
        before.hasSnap[s] = p.field.hasSnap[s];
    }

    const auto xml = StateBlock::readXml (data, size);
    const bool readable = xml != nullptr;
    auto paths = [&p] { return p.scanPathToString (0) + "|" + p.scanPathToString (1) + "|" + p.scanPathToString (2); };
    const auto treeBefore = readable ? juce::ValueTree() : p.apvts.copyState();
    const auto pathsBefore = paths();
    const auto mappingsBefore = p.midiMappings.get();

    p.setStateInformation (data, size);

    if (! readable && (! p.apvts.copyState().isEquivalentTo (treeBefore) || paths() != pathsBefore
                       || p.snapshots.isLoadWaiting() || p.midiMappings.get() != mappingsBefore))
        return "an unreadable block changed the state";

    if (auto problem = checkMappings (p, xml.get()); ! problem.empty())
        return problem;

    juce::AudioBuffer<float> buffer (2, 800);
    buffer.clear();
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);

    if (auto problem = checkAfterLoad (p, before, expectedSlots (xml.get())); ! problem.empty())
        return problem;

    static bool knownStateRoundTripChecked = false;

    if (! readable && std::exchange (knownStateRoundTripChecked, true))
        return {};

    // A snapshot of the known state's that the load left alone says nothing of the input,
    // and would have every round trip write and read another 130 KB: it goes first.
    for (int s = 0; s < ReactionDiffusion::numSlots; ++s)
        if (p.field.hasSnap[(size_t) s].load() && StateHelpers::bitEqual (p.field.snapV[(size_t) s], before.snapV[(size_t) s])
            && StateHelpers::bitEqual (p.field.snapU[(size_t) s], before.snapU[(size_t) s]))
            p.snapshots.requestClear (s);

    StateHelpers::takeRequests (p);
    return checkRoundTrip (p, processors);
}
}
