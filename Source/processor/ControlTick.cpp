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
        lookahead.discard();
        field.crossfade (morphAmount);
        return;
    }

    // The iterations computed ahead are taken only if they are exactly these.
    lookahead.advance (field, params.plain (ParamIndex::feed), params.plain (ParamIndex::kill),
                       ReactionDiffusion::iterationsForFlow (params.plain (ParamIndex::flow)));
}

void TendraAudioProcessor::workAheadOfTick (int numSamples) noexcept
{
    // Only where ticks are several callbacks apart do their iterations dominate the
    // callback they fall in; with longer blocks the work ahead would only move them, at
    // the cost of the copy and comparison it takes. While the morph is on the tick
    // crossfades instead of iterating.
    constexpr int callbacksPerTick = 4;

    if (! fieldWorkAhead || numSamples <= 0 || numSamples * callbacksPerTick > controlPeriod
        || params.isOn (ParamIndex::morphEnable))
        return;

    // The tick comes in the callbacksLeft-th callback of this size from now; the work
    // is spread evenly over this one and those before the tick's own.
    const int untilTick = controlPeriod - controlCounter;
    const int callbacksLeft = (untilTick + numSamples - 1) / numSamples;

    lookahead.workAhead (field, params.plain (ParamIndex::feed), params.plain (ParamIndex::kill),
                         ReactionDiffusion::iterationsForFlow (params.plain (ParamIndex::flow)), callbacksLeft);
}

// A drop at most per tick, before the field moves on; none falls while the morph holds
// the field still (the generator runs on, so the drops stay where they would be).
void TendraAudioProcessor::letItRain() noexcept
{
    float x = 0.0f, y = 0.0f;

    if (rain.tick (params.plain (ParamIndex::rain), sampleRate / controlPeriod, x, y) && ! params.isOn (ParamIndex::morphEnable))
        stir (NoteInjection::at (x, y));
}

void TendraAudioProcessor::stepAndModulate() noexcept
{
    letItRain();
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
