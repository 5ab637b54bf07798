// How long Tendra keeps sounding after its input stops.
//
// Hosts read the tail when they start processing (the VST3 wrapper answers
// getTailSamples from it); nothing announces a change. JUCE 7.0.5's wrappers have no
// notification that means "the tail changed": "non-parameter state changed" becomes
// VST3's setDirty (the host marks the project modified) and an LV2 state:StateChanged
// written from the audio thread, and a latency change makes a VST3 host restart the
// plug-in. So the tail covers what the current switches and routings can ring: a
// setting that a source moves counts at its worst.

#include "processor/PluginProcessor.h"

#include "dsp/TailLength.h"
#include "modulation/ModulationSources.h"

namespace
{
/** Where the sources routed to a target can take its parameter: its own normalised
    position plus every routed depth (each source gives 0..1), clamped to 0..1 as the
    chain clamps it, in plain values. Unrouted, exactly the parameter's value. */
struct Reach
{
    double low, high;
};

Reach reachOf (const ParameterHandles& params, int target, int parameterIndex) noexcept
{
    float down = 0.0f, up = 0.0f;

    for (int source = 0; source < TendraMod::numSources; ++source)
    {
        if (params.whole (ModulationSources::targetIndex (source)) != target)
            continue;

        const float depth = params.plain (ModulationSources::depthIndex (source));
        (depth < 0.0f ? down : up) += depth;
    }

    const double plain = params.plain (parameterIndex);

    if (down == 0.0f && up == 0.0f)
        return { plain, plain };

    const float at = params.normalised (parameterIndex);
    return { down == 0.0f ? plain : (double) params.fromNormalised (parameterIndex, at + down),
             up == 0.0f ? plain : (double) params.fromNormalised (parameterIndex, at + up) };
}
}

double TendraAudioProcessor::getTailLengthSeconds() const
{
    return tailLengthSeconds (hostBpm.load (std::memory_order_relaxed), preparedRate.load (std::memory_order_relaxed));
}

double TendraAudioProcessor::tailLengthSeconds (double bpm, double rate) const
{
    using namespace TendraMod;

    if (params.isOn (ParamIndex::bypass))
        return 0.0;

    // Every tail below grows with these settings: each counts at the top of its reach.
    auto highest = [this] (int target, int parameterIndex) { return reachOf (params, target, parameterIndex).high; };

    TailLength::Settings s;
    s.sampleRate = rate;
    s.filterOn = params.isOn (ParamIndex::filterEnable);
    s.filterQ = MultiFilter::resonanceToQ ((float) highest (filterReso, ParamIndex::filtReso));

    // The filter rings longest at the bottom of its cutoffs, and again close to half
    // the sample rate, where its poles crowd together: the worse end of the reach.
    const auto cutoffs = reachOf (params, filterCutoff, ParamIndex::filtCutoff);
    s.filterCutoffHz = TailLength::filterSeconds (cutoffs.low, s.filterQ, rate) >= TailLength::filterSeconds (cutoffs.high, s.filterQ, rate)
                           ? cutoffs.low : cutoffs.high;

    s.shifterOn = params.isOn (ParamIndex::shiftEnable);
    s.shiftMix = params.plain (ParamIndex::shiftMix);
    s.grainsOn = params.isOn (ParamIndex::grainEnable);
    s.grainSizeMs = highest (grainSize, ParamIndex::grainSize);
    s.grainSpread = params.plain (ParamIndex::grainSpread);
    s.grainMix = highest (grainMix, ParamIndex::grainMix);
    s.spaceOn = params.isOn (ParamIndex::spaceEnable);
    s.delayMs = ReverbDelay::delayTimeMs (params.isOn (ParamIndex::delaySync), params.plain (ParamIndex::delayTime),
                                          params.plain (ParamIndex::delayDiv), bpm);
    s.delayFeedback = highest (delayFeedback, ParamIndex::delayFeedback);
    s.delayMix = params.plain (ParamIndex::delayMix);
    s.reverbSize = highest (reverbSize, ParamIndex::reverbSize);
    s.reverbMix = highest (reverbMix, ParamIndex::reverbMix);
    s.mix = params.plain (ParamIndex::mix);

    return TailLength::seconds (s);
}
