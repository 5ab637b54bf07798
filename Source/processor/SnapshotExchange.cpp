/*
 * Carries snapshot requests and loaded snapshots between non-audio threads and the audio thread
 * that owns the field. Capture and clear requests are atomic flags that takeRequests consumes.
 * Loaded arrays wait under a spin lock, which the audio thread only try-locks, so it never waits.
 * If the lock is busy, everything stays pending for the next block. forSaving prefers a pending
 * load to the field's own slots.
 */
#include "processor/SnapshotExchange.h"

SnapshotExchange::SnapshotExchange (ReactionDiffusion& fieldToServe) : field (fieldToServe) {}

// An index outside the slots is ignored. Repeated requests before the next block collapse into
// one.
void SnapshotExchange::requestCapture (int slot) noexcept
{
    if (isSlot (slot))
        captureRequest[(size_t) slot].store (true);
}

void SnapshotExchange::requestClear (int slot) noexcept
{
    if (isSlot (slot))
        clearRequest[(size_t) slot].store (true);
}

bool SnapshotExchange::isCaptureRequested (int slot) const noexcept
{
    return isSlot (slot) && captureRequest[(size_t) slot].load();
}

bool SnapshotExchange::isClearRequested (int slot) const noexcept
{
    return isSlot (slot) && clearRequest[(size_t) slot].load();
}

bool SnapshotExchange::isFilled (int slot) const noexcept
{
    return isSlot (slot) && field.hasSnap[(size_t) slot].load();
}

SnapshotSet SnapshotExchange::forSaving() const
{
    SnapshotSet saved;

    // Storage is reserved before the lock is taken, so no allocation happens while holding it.
    for (int s = 0; s < SnapshotSet::numSlots; ++s)
    {
        saved.u[(size_t) s].reserve ((size_t) ReactionDiffusion::numCells);
        saved.v[(size_t) s].reserve ((size_t) ReactionDiffusion::numCells);
    }

    const juce::SpinLock::ScopedLockType held (lock);
    const bool waiting = loadWaiting.load();

    // A waiting slot whose arrays are not installable falls back to the field's own snapshot.
    for (size_t s = 0; s < (size_t) SnapshotSet::numSlots; ++s)
    {
        // A load that the audio thread has not installed yet already counts: a host
        // that restores a session and saves it before playing keeps its snapshots.
        if (waiting && ReactionDiffusion::isInstallable (waitingU[s], waitingV[s]))
        {
            saved.u[s].assign (waitingU[s].begin(), waitingU[s].end());
            saved.v[s].assign (waitingV[s].begin(), waitingV[s].end());
            saved.filled[s] = true;
        }
        else if (field.hasSnap[s].load())
        {
            saved.u[s].assign (field.snapU[s].begin(), field.snapU[s].end());
            saved.v[s].assign (field.snapV[s].begin(), field.snapV[s].end());
            saved.filled[s] = true;
        }
    }

    return saved;
}

void SnapshotExchange::handOver (SnapshotSet loaded)
{
    {
        const juce::SpinLock::ScopedLockType held (lock);
        const bool earlierLoadWaiting = loadWaiting.load();

        // When an earlier load is still waiting, a slot the new load cannot install keeps the
        // earlier load's arrays.
        for (size_t s = 0; s < (size_t) SnapshotSet::numSlots; ++s)
        {
            // Two loads before the next block end as if installed one after the other.
            if (earlierLoadWaiting && ! ReactionDiffusion::isInstallable (loaded.u[s], loaded.v[s]))
                continue;

            std::swap (waitingU[s], loaded.u[s]);
            std::swap (waitingV[s], loaded.v[s]);
        }

        loadWaiting.store (true);
    }

    // The replaced arrays, now in `loaded`, are freed here, outside the lock.
}

void SnapshotExchange::takeRequests() noexcept
{
    // Captures run first, then clears, then loads. A capture and a clear of the same slot in one
    // block leave it cleared, and a waiting load installs over both.
    const juce::SpinLock::ScopedTryLockType tryLock (lock);

    if (! tryLock.isLocked())
        return;

    for (int s = 0; s < numSlots; ++s)
        if (captureRequest[(size_t) s].exchange (false))
            field.captureSnapshot (s);

    for (int s = 0; s < numSlots; ++s)
        if (clearRequest[(size_t) s].exchange (false))
            field.clearSnapshot (s);

    // The exchange clears the flag, so each load installs once.
    if (loadWaiting.exchange (false))
        for (int s = 0; s < numSlots; ++s)
            field.installSnapshot (s, waitingU[(size_t) s], waitingV[(size_t) s]);
}
