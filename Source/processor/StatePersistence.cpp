// The saved state: parameters, scan paths, snapshots, the seed number and the learned
// controllers in one XML document inside the framework's binary wrapper (StateBlock).

#include "processor/PluginProcessor.h"

#include "modulation/ScanPathText.h"
#include "state/FloatArrayText.h"
#include "state/MidiMapText.h"
#include "state/NumberText.h"
#include "state/ParameterIds.h"
#include "state/StateBlock.h"
#include "state/UserSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
const juce::Identifier scanPathsTag { "scanPaths" };
const juce::Identifier morphTag { "morph" }; // the snapshots' element, not the parameter
const juce::Identifier seedTag { "seed" };   // the patch's seed number
const juce::Identifier valueId { "value" };
const juce::Identifier pathIds[] = { "s0", "s1", "s2" };
const juce::Identifier uIds[] = { "u0", "u1" };
const juce::Identifier vIds[] = { "v0", "v1" };

static_assert (std::size (pathIds) == ScanTables::numScans);
static_assert (std::size (uIds) == SnapshotSet::numSlots && std::size (vIds) == SnapshotSet::numSlots);

// Every child of that name goes, so an older copy can never shadow the new one.
void replaceChildren (juce::ValueTree& state, const juce::ValueTree& child)
{
    for (int i = state.getNumChildren(); --i >= 0;)
        if (state.getChild (i).hasType (child.getType()))
            state.removeChild (i, nullptr);

    state.appendChild (child, nullptr);
}

// Field arrays stay within 0..1; a damaged state must not put NaN or huge numbers
// into the simulation. Values in range keep their bits.
std::vector<float> decodeFieldArray (const juce::var& text)
{
    auto values = FloatArrayText::decode (text.toString());

    for (auto& x : values)
        x = std::isnan (x) ? 0.0f : std::clamp (x, 0.0f, 1.0f);

    return values;
}

// Every parameter value is read here, once and safely (the framework's own reader
// overflows on a long exponent), and handed on as a number. A value that reads as NaN
// is dropped: the framework would set the parameter to NaN, without a value it goes
// back to its default instead.
void readParameterValues (juce::ValueTree& state)
{
    for (auto child : state)
    {
        if (! child.hasProperty (valueId))
            continue;

        const auto& stored = child.getProperty (valueId);
        const double value = stored.isString() ? NumberText::read (stored.toString()) : (double) stored;

        if (std::isnan ((float) value))
            child.removeProperty (valueId, nullptr);
        else
            child.setProperty (valueId, value, nullptr);
    }
}

// A seed number is a whole number an int holds; anything else (a damaged state) counts as
// none, and a state without one has the constructor's seed, 1.
int readSeedNumber (const juce::ValueTree& state)
{
    const auto element = state.getChildWithName (seedTag);

    if (! element.isValid() || ! element.hasProperty (valueId))
        return 1;

    const auto value = NumberText::readTyped (element.getProperty (valueId).toString());

    if (! value || ! (*value >= (double) std::numeric_limits<int>::min() && *value <= (double) std::numeric_limits<int>::max())
        || *value != std::floor (*value))
        return 1;

    return (int) *value;
}

// Rain starts light in a new instance, but a state written before it existed must sound
// as it did: without a value of its own, it loads at 0 instead of the default.
void stopTheRainOfOldStates (juce::ValueTree& state)
{
    for (const auto& child : state)
        if (child.getProperty ("id").toString() == ParamId::rain)
            return;

    juce::ValueTree rain ("PARAM");
    rain.setProperty ("id", ParamId::rain, nullptr);
    rain.setProperty (valueId, 0.0, nullptr);
    state.appendChild (rain, nullptr);
}
}

void TendraAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::ValueTree state;
    ScanPathSet pathCopy;
    SnapshotSet saved;
    int seedNumber = 1;
    MidiMap mappings;

    {
        // One whole patch: no load, preset or roll may change it half-way through the
        // copy. The copies are encoded after the lock is released.
        const juce::ScopedLock wholePatch (stateLock);
        state = apvts.copyState();
        pathCopy = getScanPaths();
        saved = snapshots.forSaving();
        seedNumber = reseed.patchSeedNumber();
        mappings = midiMappings.get();
    }

    juce::ValueTree paths (scanPathsTag);

    for (int n = 0; n < ScanTables::numScans; ++n)
        paths.setProperty (pathIds[n], ScanPathText::toString (pathCopy[(size_t) n]), nullptr);

    replaceChildren (state, paths);

    juce::ValueTree morph (morphTag);

    for (int s = 0; s < SnapshotSet::numSlots; ++s)
    {
        if (saved.filled[(size_t) s])
        {
            morph.setProperty (uIds[s], FloatArrayText::encode (saved.u[(size_t) s]), nullptr);
            morph.setProperty (vIds[s], FloatArrayText::encode (saved.v[(size_t) s]), nullptr);
        }
    }

    replaceChildren (state, morph);

    juce::ValueTree seed (seedTag);
    seed.setProperty (valueId, juce::String (seedNumber), nullptr);
    replaceChildren (state, seed);

    replaceChildren (state, MidiMapText::toTree (mappings));

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

// After a load every host must hear each switch and menu at its stored value. The tree
// skips a parameter whose stored value equals its cached plain value, a switch keeps the
// raw value a host gave it (0.23 reads as off but stays 0.23), and some hosts keep their
// own unrounded copy of what they sent; so each is set and announced again.
void TendraAudioProcessor::announceStoredSwitchesAndChoices()
{
    for (int i = 0; i < ParamIndex::count; ++i)
    {
        auto& parameter = params.parameter (i);

        if (parameter.isDiscrete() || parameter.isBoolean())
            parameter.setValueNotifyingHost (parameter.convertTo0to1 (params.plain (i)));
    }
}

void TendraAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto decoded = decodeState (data, sizeInBytes);

    if (! decoded)
        return;

    // A state the user loads in the standalone (its window open) can be undone; what a
    // host restores cannot.
    const bool userLoad = wrapperType == wrapperType_Standalone && juce::MessageManager::existsAndIsCurrentThread()
                       && getActiveEditor() != nullptr;
    std::optional<PatchAction> step;

    if (userLoad)
        step.emplace (*this, "Load state");

    applyState (std::move (*decoded));
}

// Everything is decoded before anything changes. Nothing escapes to the host: running out
// of memory on a huge block leaves nothing changed.
std::optional<TendraAudioProcessor::DecodedState> TendraAudioProcessor::decodeState (const void* data, int sizeInBytes)
{
    try
    {
        const auto xml = StateBlock::readXml (data, sizeInBytes);

        if (xml == nullptr)
            return std::nullopt;

        DecodedState decoded;
        decoded.parameters = juce::ValueTree::fromXml (*xml);
        decoded.seedNumber = readSeedNumber (decoded.parameters);
        readParameterValues (decoded.parameters);
        stopTheRainOfOldStates (decoded.parameters);

        if (const auto paths = decoded.parameters.getChildWithName (scanPathsTag); paths.isValid())
        {
            auto& loadedPaths = decoded.paths.emplace();

            for (int n = 0; n < ScanTables::numScans; ++n)
                loadedPaths[(size_t) n] = ScanPathText::fromString (paths.getProperty (pathIds[n]).toString());
        }

        if (const auto mappings = decoded.parameters.getChildWithName (MidiMapText::elementType); mappings.isValid())
            decoded.mappings = MidiMapText::fromTree (mappings);

        if (const auto morph = decoded.parameters.getChildWithName (morphTag); morph.isValid())
        {
            auto& loaded = decoded.snapshots.emplace();

            for (int s = 0; s < SnapshotSet::numSlots; ++s)
            {
                loaded.u[(size_t) s] = decodeFieldArray (morph.getProperty (uIds[s]));
                loaded.v[(size_t) s] = decodeFieldArray (morph.getProperty (vIds[s]));
            }
        }

        return decoded;
    }
    catch (...)
    {
    }

    return std::nullopt;
}

void TendraAudioProcessor::applyState (DecodedState decoded)
{
    // Applied as one step, which a save never sees half of. Running out of memory leaves
    // the state as far as it got, never a partial snapshot.
    try
    {
        const juce::ScopedLock wholePatch (stateLock);

        apvts.replaceState (decoded.parameters);
        announceStoredSwitchesAndChoices();
        reseed.setPatchSeedNumber (decoded.seedNumber);

        if (decoded.paths)
            setScanPaths (std::move (*decoded.paths));

        if (decoded.snapshots)
            snapshots.handOver (std::move (*decoded.snapshots));

        // A state without mappings (one saved before there were any) brings the user's
        // default mappings.
        midiMappings.set (decoded.mappings ? *decoded.mappings : UserSettings::load().midiMappings);
    }
    catch (...)
    {
    }
}

void TendraAudioProcessor::applyUserPreset (DecodedState preset)
{
    preset.mappings = midiMappings.get();
    applyState (std::move (preset));
}
