#pragma once

#include "processor/PatchAction.h"
#include "processor/PluginProcessor.h"
#include "state/ParameterIds.h"

/** A big session's instances, for the many-instances test and benchmark: instance i's
    own patch (every fourth a factory preset, the rest rolls), a drawn path, control-change
    settings, field and history, and what it hears block by block. Nothing depends on
    another instance or on chance, so an instance can be set up and played again alone. */
namespace ManyInstances
{
inline std::vector<ScanPoint> stroke (juce::Random& random)
{
    std::vector<ScanPoint> points;
    for (int n = 10 + random.nextInt (40); --n >= 0;)
        points.push_back ({ random.nextFloat(), random.nextFloat() });
    return points;
}

/** Instance i's patch, field and history (the roll's unpredictable re-seed withdrawn, the
    field seeded), prepared for blocks of blockSize at 48 kHz. */
inline void setUp (TendraAudioProcessor& p, int i, int blockSize)
{
    juce::Random random (700 + i);

    if (i % 4 == 0)
    {
        p.applyPreset (i / 4 % 8);
    }
    else
    {
        p.randomizePatch (false, false, false, false, random);
        p.reseed.withdraw();
    }

    p.setParam (ParamId::midiOutEnable, i % 3 == 0 ? 1.0f : 0.0f);
    p.setParam (ParamId::midiSourceCc (i % 13), (float) (20 + i));
    p.setScanPath (i % 3, stroke (random));
    p.field.seed (100 + i);
    p.reseed.setPatchSeedNumber (100 + i); // the seed its saved state names

    for (int step = 0; step <= i % 5; ++step)
    {
        PatchAction action (p, "Step " + juce::String (step) + " of instance " + juce::String (i));
        p.setParam (ParamId::filtCutoff, (float) (300 + 100 * step + i));
    }

    p.setRateAndBufferSizeDetails (48000.0, blockSize);
    p.prepareToPlay (48000.0, blockSize);
}

/** What instance i hears in block b: noise of its own, a note now and then, and once a
    snapshot captured. */
inline void playBlock (TendraAudioProcessor& p, int i, int b, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    uint32_t noise = (uint32_t) (i * 7919 + b * 104729 + 1);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int n = 0; n < buffer.getNumSamples(); ++n)
        {
            noise = noise * 1664525u + 1013904223u;
            buffer.setSample (ch, n, (float) (noise >> 8) / 16777216.0f * 0.5f - 0.25f);
        }

    midi.clear();
    if ((b + i) % 37 == 0)
        midi.addEvent (juce::MidiMessage::noteOn (1, 30 + i * 2 % 90, (juce::uint8) (40 + i * 2 % 80)),
                       b % buffer.getNumSamples());

    if (b == 40 + i)
        p.snapshots.requestCapture (i % 2);

    p.processBlock (buffer, midi);
}
}
