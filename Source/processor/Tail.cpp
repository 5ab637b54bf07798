// How long Tendra keeps sounding after its input stops, and telling the host when that
// changes.

#include "processor/PluginProcessor.h"

#include "dsp/TailLength.h"
#include "modulation/ModulationSources.h"

namespace
{
// Whether any source moves target: then its setting may reach the end of its range.
bool isRouted (const ParameterHandles& params, int target) noexcept
{
    for (int source = 0; source < TendraMod::numSources; ++source)
        if (params.whole (ModulationSources::targetIndex (source)) == target
            && params.plain (ModulationSources::depthIndex (source)) != 0.0f)
            return true;

    return false;
}
}

double TendraAudioProcessor::getTailLengthSeconds() const
{
    return tailLengthSeconds (hostBpm.load (std::memory_order_relaxed));
}

double TendraAudioProcessor::tailLengthSeconds (double bpm) const
{
    using namespace TendraMod;

    if (params.isOn (ParamIndex::bypass))
        return 0.0;

    auto worstCase = [this] (int target, int parameterIndex, float top)
    { return isRouted (params, target) ? (double) top : (double) params.plain (parameterIndex); };

    TailLength::Settings s;
    s.grainsOn = params.isOn (ParamIndex::grainEnable);
    s.grainSizeMs = worstCase (grainSize, ParamIndex::grainSize, 200.0f);
    s.grainSpread = params.plain (ParamIndex::grainSpread);
    s.grainMix = worstCase (grainMix, ParamIndex::grainMix, 1.0f);
    s.spaceOn = params.isOn (ParamIndex::spaceEnable);
    s.delayMs = ReverbDelay::delayTimeMs (params.isOn (ParamIndex::delaySync), params.plain (ParamIndex::delayTime),
                                          params.plain (ParamIndex::delayDiv), bpm);
    s.delayFeedback = worstCase (delayFeedback, ParamIndex::delayFeedback, ReverbDelay::maxFeedback);
    s.delayMix = params.plain (ParamIndex::delayMix);
    s.reverbSize = worstCase (reverbSize, ParamIndex::reverbSize, 1.0f);
    s.reverbMix = worstCase (reverbMix, ParamIndex::reverbMix, 1.0f);
    s.mix = params.plain (ParamIndex::mix);
    return TailLength::seconds (s);
}

// Hosts read the tail when they start processing; tell them when it changed, from the
// message thread, a few times a second at most.
void TendraAudioProcessor::timerCallback()
{
    const double tail = getTailLengthSeconds();

    if (tail != reportedTail)
    {
        reportedTail = tail;
        updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true));
    }
}
