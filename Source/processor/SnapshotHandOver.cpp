// Snapshots crossing between the state code and the audio thread.
//
// One spin lock, snapshotLock, covers everything the two sides share: the field's
// slot arrays (written by the audio thread, read by a save) and the pending arrays
// with pendingSnapLoad (written by a load, read by the audio thread).
// - The audio thread only try-locks it at the top of a block (takeRequests). If the
//   state code holds it, the capture, clear and install requests stay raised and
//   the next block takes them; the audio thread never waits and never allocates.
// - A save holds it only while it copies the slots into arrays reserved beforehand;
//   a load only while it swaps its decoded arrays in. Decoding, encoding and freeing
//   happen outside. So a save always sees whole captures, and a load can never
//   replace an array the audio thread is copying.

#include "processor/PluginProcessor.h"

SnapshotSet TendraAudioProcessor::snapshotsForSaving()
{
    SnapshotSet saved;

    for (int s = 0; s < SnapshotSet::numSlots; ++s)
    {
        saved.u[(size_t) s].reserve ((size_t) ReactionDiffusion::numCells);
        saved.v[(size_t) s].reserve ((size_t) ReactionDiffusion::numCells);
    }

    const juce::SpinLock::ScopedLockType lock (snapshotLock);
    const bool loadWaiting = pendingSnapLoad.load();

    for (size_t s = 0; s < (size_t) SnapshotSet::numSlots; ++s)
    {
        // A load that the audio thread has not installed yet already counts: a host
        // that restores a session and saves it before playing keeps its snapshots.
        if (loadWaiting && ReactionDiffusion::isInstallable (pendingSnapU[s], pendingSnapV[s]))
        {
            saved.u[s].assign (pendingSnapU[s].begin(), pendingSnapU[s].end());
            saved.v[s].assign (pendingSnapV[s].begin(), pendingSnapV[s].end());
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

void TendraAudioProcessor::handOverLoadedSnapshots (SnapshotSet loaded)
{
    {
        const juce::SpinLock::ScopedLockType lock (snapshotLock);
        const bool earlierLoadWaiting = pendingSnapLoad.load();

        for (size_t s = 0; s < (size_t) SnapshotSet::numSlots; ++s)
        {
            // Two loads before the next block end as if installed one after the other.
            if (earlierLoadWaiting && ! ReactionDiffusion::isInstallable (loaded.u[s], loaded.v[s]))
                continue;

            std::swap (pendingSnapU[s], loaded.u[s]);
            std::swap (pendingSnapV[s], loaded.v[s]);
        }

        pendingSnapLoad.exchange (true);
    }

    // The replaced arrays, now in `loaded`, are freed here, outside the lock.
}
