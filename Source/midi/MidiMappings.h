#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

#include "state/MidiMap.h"

/** The learned controllers, crossing to the audio thread, and the learning of a new one
    crossing back.

    The map is kept for the message thread and hosts' state threads behind a mutex the
    audio thread never takes; each change also writes the audio thread's table, one
    atomic per controller address naming the parameter it drives, so the audio thread
    reads a controller's parameter without waiting (during a change it may find a
    controller still at its old parameter or already at its new one, never anything else).

    Learning: the editor asks to listen; the audio thread hands over the first controller
    it hears after that, once; the editor takes it and binds it. One atomic holds the
    whole exchange (idle, listening, or the controller heard). */
class MidiMappings
{
public:
    MidiMappings() noexcept;

    //==============================================================================
    // Any thread but the audio thread

    MidiMap get() const;

    /** Replaces the whole map (a state load, an undo). */
    void set (const MidiMap&);

    /** As MidiMap::bind and forget, each as one step. */
    int bind (int parameter, MidiController);
    void forget (int parameter);

    /** Counts the changes, so that the editor can tell when to show them again. */
    std::uint32_t changeCount() const noexcept { return changes.load (std::memory_order_acquire); }

    //==============================================================================
    // Audio thread

    /** The parameter the controller at an address (MidiController::address) drives;
        -1 for none. */
    int parameterAt (int address) const noexcept
    {
        return parameterAtAddress[(size_t) address].load (std::memory_order_relaxed);
    }

    /** A controller was heard: if the editor listens, it is handed over and listening
        ends. */
    void hear (MidiController controller) noexcept
    {
        int expected = listening;
        learning.compare_exchange_strong (expected, controller.address(), std::memory_order_acq_rel);
    }

    //==============================================================================
    // Learning, message thread

    /** Listens for the next controller the audio thread hears (forgetting one heard before). */
    void listen() noexcept { learning.store (listening, std::memory_order_release); }

    /** Stops listening, and forgets a controller heard but not taken. */
    void stopListening() noexcept { learning.store (idle, std::memory_order_release); }

    bool isListening() const noexcept { return learning.load (std::memory_order_acquire) == listening; }

    /** The controller heard since listen, once; nothing while still listening or idle. */
    std::optional<MidiController> takeHeard() noexcept;

private:
    void publish (const MidiMap& before, const MidiMap& after) noexcept;

    mutable std::mutex writer;
    MidiMap map;
    std::array<std::atomic<std::int16_t>, MidiController::numAddresses> parameterAtAddress;
    std::atomic<std::uint32_t> changes { 0 };

    static constexpr int idle = -2, listening = -1; // otherwise: the address heard
    std::atomic<int> learning { idle };
};
