/*
 * Keeps the map behind the writer mutex and mirrors it into the audio thread's per-address table.
 * Each edit is applied to a copy, the difference is published to the table, and only then is the
 * copy stored. Learning runs through the single learning atomic.
 */
#include "midi/MidiMappings.h"

MidiMappings::MidiMappings() noexcept
{
    // Every address starts unmapped.
    for (auto& parameter : parameterAtAddress)
        parameter.store (-1, std::memory_order_relaxed);
}

MidiMap MidiMappings::get() const
{
    const std::lock_guard<std::mutex> lock (writer);
    return map;
}

void MidiMappings::set (const MidiMap& newMap)
{
    const std::lock_guard<std::mutex> lock (writer);
    // publish runs before the assignment because it needs the old map to find the controllers that
    // were let go.
    publish (map, newMap);
    map = newMap;
}

int MidiMappings::bind (int parameter, MidiController controller)
{
    const std::lock_guard<std::mutex> lock (writer);
    auto changed = map;
    const int holder = changed.bind (parameter, controller);
    publish (map, changed);
    map = changed;
    return holder;
}

void MidiMappings::forget (int parameter)
{
    const std::lock_guard<std::mutex> lock (writer);
    auto changed = map;
    changed.forget (parameter);
    publish (map, changed);
    map = changed;
}

// The controllers let go are cleared first, then the new ones written: meanwhile a
// controller drives its old parameter, its new one or none, never another.
void MidiMappings::publish (const MidiMap& before, const MidiMap& after) noexcept
{
    // A controller is cleared only when its parameter lost it or moved to another controller.
    // Unchanged bindings are never cleared, so they are never briefly unmapped.
    for (int p = 0; p < ParamIndex::count; ++p)
        if (const auto old = before.controllerOf (p); old && after.controllerOf (p) != old)
            parameterAtAddress[(size_t) old->address()].store (-1, std::memory_order_relaxed);

    for (int p = 0; p < ParamIndex::count; ++p)
        if (const auto now = after.controllerOf (p))
            parameterAtAddress[(size_t) now->address()].store ((std::int16_t) p, std::memory_order_relaxed);

    // Only real changes are counted, so setting an identical map does not make the editor refresh.
    // Release pairs with the acquire in changeCount.
    if (before != after)
        changes.fetch_add (1, std::memory_order_release);
}

std::optional<MidiController> MidiMappings::takeHeard() noexcept
{
    int heard = learning.load (std::memory_order_acquire);

    // Negative means idle or listening. The compare-exchange lets only one caller take the
    // address, and it returns nothing if listen or stopListening replaced it meanwhile.
    if (heard < 0 || ! learning.compare_exchange_strong (heard, idle, std::memory_order_acq_rel))
        return std::nullopt;

    return MidiController::atAddress (heard);
}
