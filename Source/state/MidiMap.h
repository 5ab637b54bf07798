#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "state/ParameterIndex.h"

/** Where a control change comes from: its channel and its controller number. */
struct MidiController
{
    static constexpr int numChannels = 16;
    static constexpr int numNumbers = 128;
    static constexpr int numAddresses = numChannels * numNumbers;

    int channel = 1; // 1..16
    int number = 0;  // 0..127

    bool isValid() const noexcept { return channel >= 1 && channel <= numChannels && number >= 0 && number < numNumbers; }

    /** 0 .. numAddresses - 1 for a valid controller, one per channel and number. */
    int address() const noexcept { return (channel - 1) * numNumbers + number; }
    static MidiController atAddress (int address) noexcept { return { address / numNumbers + 1, address % numNumbers }; }

    bool operator== (const MidiController& other) const noexcept { return channel == other.channel && number == other.number; }
    bool operator!= (const MidiController& other) const noexcept { return ! operator== (other); }
};

/** The controllers the user taught Tendra's controls: one controller on one channel
    drives at most one parameter, and a parameter follows at most one controller.
    Plain data: it travels with the patch (history steps, saved states) and as the
    user's defaults. */
class MidiMap
{
public:
    MidiMap() noexcept { addressOf.fill (none); }

    /** The controller a parameter (a ParamIndex position) follows, if any. */
    std::optional<MidiController> controllerOf (int parameter) const noexcept;

    /** The parameter a controller drives; -1 for none. */
    int parameterOf (MidiController) const noexcept;

    /** The parameter now follows the controller: the parameter that held the controller
        lets it go, and the parameter's own earlier controller is let go. Returns the
        parameter that held the controller before (-1 when none did, or when it was this
        one). An invalid parameter or controller changes nothing and returns -1. */
    int bind (int parameter, MidiController);

    /** The parameter follows no controller any more. */
    void forget (int parameter) noexcept;

    /** How many parameters follow a controller. */
    int size() const noexcept;
    bool empty() const noexcept { return size() == 0; }

    bool operator== (const MidiMap& other) const noexcept { return addressOf == other.addressOf; }
    bool operator!= (const MidiMap& other) const noexcept { return addressOf != other.addressOf; }

    static bool isParameter (int parameter) noexcept { return parameter >= 0 && parameter < ParamIndex::count; }

private:
    static constexpr std::int16_t none = -1;
    std::array<std::int16_t, ParamIndex::count> addressOf; // per parameter: its controller's address, or none
};
