/*
 * Keeps one 16-bit controller address per parameter, with none for unmapped. Lookups by parameter
 * index into the array, and lookups by controller search it. bind keeps each address on at most
 * one parameter.
 */
#include "state/MidiMap.h"

#include <algorithm>

static_assert (MidiController::numAddresses <= 32767, "addresses are kept as 16-bit numbers");

std::optional<MidiController> MidiMap::controllerOf (int parameter) const noexcept
{
    if (! isParameter (parameter) || addressOf[(size_t) parameter] == none)
        return std::nullopt;

    return MidiController::atAddress (addressOf[(size_t) parameter]);
}

int MidiMap::parameterOf (MidiController controller) const noexcept
{
    if (! controller.isValid())
        return -1;

    // A linear search over every parameter. Since bind keeps addresses unique, the first match is
    // the only one.
    const auto found = std::find (addressOf.begin(), addressOf.end(), (std::int16_t) controller.address());
    return found == addressOf.end() ? -1 : (int) (found - addressOf.begin());
}

int MidiMap::bind (int parameter, MidiController controller)
{
    if (! isParameter (parameter) || ! controller.isValid())
        return -1;

    const int holder = parameterOf (controller);

    if (holder >= 0)
        addressOf[(size_t) holder] = none;

    addressOf[(size_t) parameter] = (std::int16_t) controller.address();
    // Binding a parameter to the controller it already follows clears and sets the same entry, so
    // no earlier holder is reported.
    return holder == parameter ? -1 : holder;
}

void MidiMap::forget (int parameter) noexcept
{
    if (isParameter (parameter))
        addressOf[(size_t) parameter] = none;
}

int MidiMap::size() const noexcept
{
    return (int) std::count_if (addressOf.begin(), addressOf.end(), [] (std::int16_t a) { return a != none; });
}
