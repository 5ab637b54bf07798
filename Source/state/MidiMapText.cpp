/*
 * Converts a MidiMap to a tree and back. toTree walks the parameters by index and writes each
 * one's identifier, channel and number. fromTree turns the identifier back into an index and lets
 * MidiMap::bind settle any conflict between entries.
 */
#include "state/MidiMapText.h"

#include "state/ParameterLayout.h"

namespace MidiMapText
{
namespace
{
const juce::Identifier mappingType { "mapping" };
const juce::Identifier parameterId { "param" };
const juce::Identifier channelId { "channel" };
const juce::Identifier numberId { "cc" };

// Only digits, at most three of them: nothing a damaged file holds can be read as a
// number it does not plainly say.
int wholeNumber (const juce::var& value)
{
    const auto text = value.toString().trim();

    // Three digits at most also keep every accepted value far inside int range. "007" reads as 7,
    // while "-1" and "1.5" read as -1, which no controller accepts.
    if (text.isEmpty() || text.length() > 3 || ! text.containsOnly ("0123456789"))
        return -1;

    return text.getIntValue();
}
}

juce::ValueTree toTree (const MidiMap& map)
{
    juce::ValueTree element (elementType);
    const auto& all = TendraParams::definitions();

    for (int p = 0; p < (int) all.size(); ++p)
    {
        if (const auto controller = map.controllerOf (p))
        {
            juce::ValueTree mapping (mappingType);
            mapping.setProperty (parameterId, all[(size_t) p].id, nullptr);
            mapping.setProperty (channelId, controller->channel, nullptr);
            mapping.setProperty (numberId, controller->number, nullptr);
            element.appendChild (mapping, nullptr);
        }
    }

    return element;
}

MidiMap fromTree (const juce::ValueTree& element)
{
    MidiMap map;

    for (const auto& mapping : element)
    {
        if (! mapping.hasType (mappingType))
            continue;

        // A negative index, or a -1 channel or number from wholeNumber, fails the check below, so
        // the entry is skipped.
        const int parameter = TendraParams::indexOf (mapping.getProperty (parameterId).toString());
        const MidiController controller { wholeNumber (mapping.getProperty (channelId)), wholeNumber (mapping.getProperty (numberId)) };

        if (parameter >= 0 && controller.isValid())
            map.bind (parameter, controller);
    }

    return map;
}
}
