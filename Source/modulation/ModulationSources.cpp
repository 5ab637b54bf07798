/*
 * Maps each source number to the parameter index, parameter identifier and display name that
 * belong to it. Every function first splits the number into family and place with member. The
 * three parameter lookups share one switch shape, with the envelope case breaking out to a
 * fallback after the switch. Because member sends numbers past proximity to the envelope, those
 * numbers resolve to the envelope's parameters.
 */
#include "modulation/ModulationSources.h"

#include "state/ParameterIds.h"
#include "state/ParameterIndex.h"

namespace ModulationSources
{
int targetIndex (int source) noexcept
{
    const auto [family, n] = member (source);

    switch (family)
    {
        case Family::probe:     return ParamIndex::probeTarget (n);
        case Family::edge:      return ParamIndex::edgeTarget (n);
        case Family::scan:      return ParamIndex::scanTarget (n);
        case Family::proximity: return ParamIndex::proxTarget;
        case Family::envelope:  break;
    }

    return ParamIndex::envTarget;
}

int depthIndex (int source) noexcept
{
    const auto [family, n] = member (source);

    switch (family)
    {
        case Family::probe:     return ParamIndex::probeDepth (n);
        case Family::edge:      return ParamIndex::edgeDepth (n);
        case Family::scan:      return ParamIndex::scanDepth (n);
        case Family::proximity: return ParamIndex::proxDepth;
        case Family::envelope:  break;
    }

    return ParamIndex::envDepth;
}

juce::String targetId (int source)
{
    const auto [family, n] = member (source);

    switch (family)
    {
        case Family::probe:     return ParamId::probeTarget (n);
        case Family::edge:      return ParamId::edgeTarget (n);
        case Family::scan:      return ParamId::scanTarget (n);
        case Family::proximity: return ParamId::proxTarget;
        case Family::envelope:  break;
    }

    return ParamId::envTarget;
}

const juce::String& name (int source)
{
    // name returns a reference, so an out-of-range source gets a function-local static string
    // instead of a temporary.
    static const juce::String noSource;
    return source >= 0 && source < TendraMod::numSources ? TendraMod::sourceNames().getReference (source) : noSource;
}

juce::String shortName (int source)
{
    // member places negative numbers in the probe family, hence the extra test. Source 2, for
    // example, gives "P3".
    if (member (source).family == Family::probe && source >= 0)
        return "P" + juce::String (source + 1);

    return name (source);
}
}
