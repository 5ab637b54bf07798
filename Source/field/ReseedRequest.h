#pragma once

#include <atomic>

/** A one-shot request to re-seed the field at the top of the next block. The seed is
    stored before the flag is raised, so the audio thread always takes the seed that
    belongs to the flag it saw.

    It also keeps the patch's seed number: the seed of the latest request, or the one a
    state load or an undo brought back. A restart of playback seeds the field with it, and
    a save writes it. Set on the message thread or a host's state thread, read by the
    audio thread at a restart and by a save. */
class ReseedRequest
{
public:
    /** Any thread but the audio thread. */
    void raise (int seed) noexcept
    {
        value.store (seed);
        patchSeed.store (seed);
        raised.store (true);
    }

    /** Audio thread: takes a raised request once, with its seed. */
    bool take (int& seed) noexcept
    {
        if (! raised.exchange (false))
            return false;

        seed = value.load();
        return true;
    }

    bool isRaised() const noexcept { return raised.load(); }

    /** The seed of the latest request. */
    int seed() const noexcept { return value.load(); }

    /** Drops a request the audio thread has not taken (tests start from none). */
    void withdraw() noexcept { raised.store (false); }

    /** The patch's seed number (1, the constructor's seed, until a request or a load). */
    int patchSeedNumber() const noexcept { return patchSeed.load(); }

    /** Sets the patch's seed number without asking for a fresh start (a state load, an
        undo). Any thread but the audio thread. */
    void setPatchSeedNumber (int seed) noexcept { patchSeed.store (seed); }

private:
    std::atomic<bool> raised { false };
    std::atomic<int> value { 1 };
    std::atomic<int> patchSeed { 1 };
};
