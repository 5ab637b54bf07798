/*
 * Caches each table row's raw value pointer and parameter object at that row's position, so handle
 * index i is table row i.
 */
#include "state/ParameterHandles.h"

#include "state/ParameterLayout.h"

ParameterHandles::ParameterHandles (juce::AudioProcessorValueTreeState& tree)
{
    const auto& table = TendraParams::definitions();

    for (size_t i = 0; i < table.size(); ++i)
    {
        raw[i] = tree.getRawParameterValue (table[i].id);
        objects[i] = tree.getParameter (table[i].id);
        jassert (raw[i] != nullptr && objects[i] != nullptr);
    }
}
