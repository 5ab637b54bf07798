#pragma once

#include <atomic>

/** A one-shot request to re-seed the field at the top of the next block. The seed is
    stored before the flag is raised, so the audio thread always takes the seed that
    belongs to the flag it saw. */
class ReseedRequest
{
public:
    /** Any thread but the audio thread. */
    void raise (int seed) noexcept
    {
        value.store (seed);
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

private:
    std::atomic<bool> raised { false };
    std::atomic<int> value { 1 };
};
