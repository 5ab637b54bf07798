/*
 * Keeps undo and redo steps as deques of named patches, points equal snapshots at one shared
 * capture, and trims the oldest steps by count and by memory.
 */
#include "state/PatchHistory.h"

#include <set>

void PatchHistory::share (Patch& patch) const
{
    for (auto& snapshot : patch.snapshots)
    {
        if (snapshot == nullptr)
            continue;

        // Searches every held step for a different pointer with equal contents and adopts it, so
        // the new step adds no extra copy.
        for (const auto* steps : { &undoSteps, &redoSteps })
            for (const auto& step : *steps)
                for (const auto& held : step.patch.snapshots)
                    if (held != nullptr && held != snapshot && held->u == snapshot->u && held->v == snapshot->v)
                        snapshot = held;
    }
}

void PatchHistory::record (const juce::String& name, Patch before)
{
    // Redo steps are cleared before sharing, so a new step shares only with snapshots that can
    // still be undone.
    redoSteps.clear();
    share (before);
    undoSteps.push_back ({ name, std::move (before) });

    // Drops the oldest steps first; the size > 1 test keeps the newest step even when it alone
    // exceeds maxBytes.
    while ((int) undoSteps.size() > maxSteps || (undoSteps.size() > 1 && memoryBytes() > maxBytes))
        undoSteps.pop_front();
}

std::optional<Patch> PatchHistory::undo (Patch now)
{
    if (undoSteps.empty())
        return std::nullopt;

    auto step = std::move (undoSteps.back());
    undoSteps.pop_back();
    // The undone action keeps its name on the redo side, together with the current patch to return
    // to.
    redoSteps.push_back ({ step.name, std::move (now) });
    return std::move (step.patch);
}

std::optional<Patch> PatchHistory::redo (Patch now)
{
    if (redoSteps.empty())
        return std::nullopt;

    auto step = std::move (redoSteps.back());
    redoSteps.pop_back();
    undoSteps.push_back ({ step.name, std::move (now) });
    return std::move (step.patch);
}

std::size_t PatchHistory::memoryBytes() const
{
    std::set<const Patch::Snapshot*> counted;
    std::size_t bytes = 0;

    for (const auto* steps : { &undoSteps, &redoSteps })
    {
        for (const auto& step : *steps)
        {
            bytes += step.patch.ownBytes() + (size_t) step.name.getNumBytesAsUTF8();

            for (const auto& snapshot : step.patch.snapshots)
                if (snapshot != nullptr && counted.insert (snapshot.get()).second)
                    bytes += sizeof (Patch::Snapshot) + (snapshot->u.capacity() + snapshot->v.capacity()) * sizeof (float);
        }
    }

    return bytes;
}
