// The patch history: steps recorded before the user's actions, undone and redone on
// the message thread. The audio thread never sees it.

#include "processor/PluginProcessor.h"

Patch TendraAudioProcessor::capturePatch() const
{
    Patch patch;

    for (int i = 0; i < ParamIndex::count; ++i)
        patch.values[(size_t) i] = params.plain (i);

    patch.paths = getScanPaths();
    patch.seedNumber = reseed.patchSeedNumber();
    patch.mappings = midiMappings.get();
    auto saved = snapshots.forSaving();
    const auto* newest = history.newest();

    for (size_t s = 0; s < (size_t) SnapshotSet::numSlots; ++s)
    {
        if (! saved.filled[s])
            continue;

        // The same capture as the newest step's is shared, not copied again.
        if (newest != nullptr && newest->snapshots[s] != nullptr && newest->snapshots[s]->u == saved.u[s]
            && newest->snapshots[s]->v == saved.v[s])
            patch.snapshots[s] = newest->snapshots[s];
        else
            patch.snapshots[s] = std::make_shared<const Patch::Snapshot> (Patch::Snapshot { std::move (saved.u[s]), std::move (saved.v[s]) });
    }

    return patch;
}

// As a state load applies a patch, but every parameter that changes is told to the host
// inside a gesture of its own, so its automation lanes and its own undo see it.
void TendraAudioProcessor::applyPatch (const Patch& patch)
{
    const juce::ScopedLock wholePatch (stateLock);
    const QuietGestures quiet (*this);

    for (int i = 0; i < ParamIndex::count; ++i)
    {
        auto& parameter = params.parameter (i);
        const float value = patch.values[(size_t) i];

        if (params.plain (i) == value)
            continue;

        parameter.beginChangeGesture();
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
        parameter.endChangeGesture();
    }

    setScanPaths (patch.paths);
    reseed.setPatchSeedNumber (patch.seedNumber);
    midiMappings.set (patch.mappings);

    SnapshotSet loaded;

    for (int s = 0; s < SnapshotSet::numSlots; ++s)
    {
        if (const auto& snapshot = patch.snapshots[(size_t) s])
        {
            loaded.u[(size_t) s] = snapshot->u;
            loaded.v[(size_t) s] = snapshot->v;
        }
        else
        {
            snapshots.requestClear (s);
        }
    }

    snapshots.handOver (std::move (loaded));
}

void TendraAudioProcessor::recordStep (const juce::String& name)
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    history.record (name, capturePatch());
    lastEditedParameter = -1;
}

bool TendraAudioProcessor::undo()
{
    auto before = history.undo (capturePatch());

    if (! before)
        return false;

    applyPatch (*before);
    lastEditedParameter = -1;
    return true;
}

bool TendraAudioProcessor::redo()
{
    auto after = history.redo (capturePatch());

    if (! after)
        return false;

    applyPatch (*after);
    lastEditedParameter = -1;
    return true;
}

// A control the user starts to move records a step, unless the processor is writing
// parameters for an action of its own (a preset, a roll, an undo) or the same control
// moved a moment ago: consecutive edits of one control within a second are one step.
void TendraAudioProcessor::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
{
    if (! gestureIsStarting || quietGestures > 0 || ! juce::MessageManager::existsAndIsCurrentThread())
        return;

    if (parameterIndex < 0 || parameterIndex >= ParamIndex::count)
        return;

    const auto now = juce::Time::getMillisecondCounter();

    if (parameterIndex == lastEditedParameter && now - lastEditTime < editMergeMilliseconds)
    {
        lastEditTime = now;
        return;
    }

    history.record (params.parameter (parameterIndex).getName (64), capturePatch());
    lastEditedParameter = parameterIndex;
    lastEditTime = now;
}

QuietGestures::QuietGestures (TendraAudioProcessor& p) : processor (p)
{
    ++processor.quietGestures;
}

QuietGestures::~QuietGestures()
{
    --processor.quietGestures;
}

// The step is recorded before the guard quiets anything: recording reads only the patch.
PatchAction::PatchAction (TendraAudioProcessor& p, const juce::String& name) : quiet (p)
{
    p.recordStep (name);
}
