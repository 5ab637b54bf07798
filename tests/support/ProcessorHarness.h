#pragma once

#include "processor/PluginProcessor.h"

#include <functional>

/** A processor prepared like a host would, with helpers to feed it blocks. */
struct ProcessorHarness
{
    explicit ProcessorHarness (double rate = 48000.0, int blockSize = 512, int channels = 2)
        : sampleRate (rate), maxBlock (blockSize), numChannels (channels), buffer (channels, blockSize)
    {
        if (channels == 1)
        {
            juce::AudioProcessor::BusesLayout mono;
            mono.inputBuses.add (juce::AudioChannelSet::mono());
            mono.outputBuses.add (juce::AudioChannelSet::mono());
            processor.setBusesLayout (mono);
        }

        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
    }

    /** Runs one block of numSamples whose samples come from fill(channel, index). */
    juce::AudioBuffer<float>& run (int numSamples, const std::function<float (int, int)>& fill = {})
    {
        buffer.setSize (numChannels, numSamples, false, false, true);

        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (ch, i, fill ? fill (ch, i) : 0.0f);

        processor.processBlock (buffer, midi);
        return buffer;
    }

    /** Runs whole blocks of silence for the given time. */
    void runSeconds (double seconds, int blockSize = 512)
    {
        const int blocks = (int) std::ceil (seconds * sampleRate / blockSize);
        for (int b = 0; b < blocks; ++b)
            run (blockSize);
    }

    TendraAudioProcessor processor;
    double sampleRate;
    int maxBlock;
    int numChannels;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
};
