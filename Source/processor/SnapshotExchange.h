#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <vector>

#include "field/ReactionDiffusion.h"
#include "state/SnapshotSet.h"

/** Everything that crosses between the field's snapshot slots A and B and the other
    threads: the snapshot buttons' capture and clear requests, snapshots a state load
    decoded and the audio thread has yet to install, and the slots a state save copies.

    One spin lock covers what two threads share: the field's slot arrays (written by
    the audio thread, read by a save) and the arrays waiting to be installed (written
    by a load, read by the audio thread).
    - The audio thread only try-locks it, at the top of a block (takeRequests). If the
      state code holds it, the requests stay raised and the next block takes them; the
      audio thread never waits and never allocates.
    - A save holds it only while it copies the slots into arrays reserved beforehand;
      a load only while it swaps its decoded arrays in. Decoding, encoding and freeing
      happen outside. So a save always sees whole captures, and a load can never
      replace an array the audio thread is copying. */
class SnapshotExchange
{
public:
    static constexpr int numSlots = ReactionDiffusion::numSlots;

    explicit SnapshotExchange (ReactionDiffusion& field);

    //==============================================================================
    // The snapshot buttons (message thread). Slots outside 0..1 are ignored.

    /** The next block that gets the lock copies the field into the slot. */
    void requestCapture (int slot) noexcept;

    /** The next block that gets the lock marks the slot empty. */
    void requestClear (int slot) noexcept;

    bool isCaptureRequested (int slot) const noexcept;
    bool isClearRequested (int slot) const noexcept;

    /** Whether the slot holds a capture (any thread). */
    bool isFilled (int slot) const noexcept;

    //==============================================================================
    // The saved state (never the audio thread).

    /** The snapshots a save writes now: for each slot the load still waiting to be
        installed, else the captured slot, else nothing. */
    SnapshotSet forSaving() const;

    /** Hands decoded snapshots to the audio thread. A slot this load cannot install
        keeps what an earlier load, not installed yet, brought for it. */
    void handOver (SnapshotSet loaded);

    /** Whether a load waits for the audio thread to install it. */
    bool isLoadWaiting() const noexcept { return loadWaiting.load(); }

    /** Holds the lock as the state code does while it copies or swaps; while held, the
        audio thread leaves every request raised. */
    [[nodiscard]] juce::SpinLock::ScopedLockType hold() const { return juce::SpinLock::ScopedLockType (lock); }

    //==============================================================================
    /** Audio thread, top of every block: captures A then B, clears A then B, then
        installs a waiting load, if the lock is free at once. */
    void takeRequests() noexcept;

private:
    static bool isSlot (int slot) noexcept { return slot >= 0 && slot < numSlots; }

    ReactionDiffusion& field;
    mutable juce::SpinLock lock;

    std::array<std::atomic<bool>, numSlots> captureRequest {};
    std::array<std::atomic<bool>, numSlots> clearRequest {};

    std::atomic<bool> loadWaiting { false };
    std::array<std::vector<float>, numSlots> waitingU;
    std::array<std::vector<float>, numSlots> waitingV;
};
