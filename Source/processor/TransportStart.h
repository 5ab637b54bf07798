#pragma once

#include <optional>
#include <utility>

/** Tells when the host's transport starts playing: at the first block whose play head
    reports playing after one that reported stopped, or at the first that reports playing
    after construction or prepareToPlay (an offline bounce may play from its first block).
    A jump of position while playing (a loop) is no start, and a block whose play head
    reports nothing changes nothing. Audio thread. */
class TransportStart
{
public:
    /** The next block that reports playing is a start (construction, prepareToPlay). */
    void rearm() noexcept { armed = true; }

    /** One block's report: playing, stopped, or none. True when the transport starts. */
    bool starts (std::optional<bool> playing) noexcept
    {
        if (! playing.has_value())
            return false;

        if (! *playing)
        {
            armed = true;
            return false;
        }

        return std::exchange (armed, false);
    }

    /** Whether a block that reports playing would be a start. */
    bool isArmed() const noexcept { return armed; }

private:
    bool armed = true;
};
