// The control tick: what the processor does 60 times a second on the audio thread.

#include "processor/PluginProcessor.h"

void TendraAudioProcessor::advanceField() noexcept
{
    // While the morph is on the field does not evolve: it is the crossfade of the two
    // snapshots, or stands still when one is missing. The Morph sum read here is the
    // one the previous tick published.
    const float morphAmount = params.plain (ParamIndex::morph) + modulation.modSum[TendraMod::morph].load (std::memory_order_relaxed);
    appliedModulation.publish (TendraMod::morph, juce::jlimit (0.0f, 1.0f, morphAmount));

    if (params.isOn (ParamIndex::morphEnable))
    {
        field.crossfade (morphAmount);
        return;
    }

    field.feed = params.plain (ParamIndex::feed);
    field.kill = params.plain (ParamIndex::kill);

    const int iterations = ReactionDiffusion::iterationsForFlow (params.plain (ParamIndex::flow));

    for (int i = 0; i < iterations; ++i)
        field.step();
}

void TendraAudioProcessor::stepAndModulate() noexcept
{
    advanceField();

    ModulationEngine::Inputs inputs;
    inputs.fieldV = field.v.data();
    inputs.fieldWidth = ReactionDiffusion::width;
    inputs.fieldHeight = ReactionDiffusion::height;
    inputs.envelope = envLevel;
    inputs.hostBpm = hostBpm.load (std::memory_order_relaxed);
    modulation.tick (inputs, scanTables);

    tickCount.fetch_add (1, std::memory_order_relaxed);
    fieldDisplay.publish (field.v);
}
