#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <functional>

/** Drives an effect stage the way the processor does: whole signals cut into blocks. */
namespace StageRunner
{
/** A buffer of numChannels x numSamples whose samples come from fill(channel, index). */
inline juce::AudioBuffer<float> makeSignal (int numChannels, int numSamples, const std::function<float (int, int)>& fill)
{
    juce::AudioBuffer<float> b (numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
            b.setSample (c, i, fill (c, i));
    return b;
}

/** A sine of the given amplitude on every channel. */
inline juce::AudioBuffer<float> makeSine (int numChannels, int numSamples, double freqHz, double sampleRate, float amplitude = 0.5f)
{
    return makeSignal (numChannels, numSamples, [=] (int, int i)
    {
        return amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * freqHz * i / sampleRate);
    });
}

/** Processes samples start .. end of signal in place, in blocks of blockSize. The block
    views refer to the signal's memory, so nothing is allocated per block. */
template <typename Stage>
void processRange (Stage& stage, juce::AudioBuffer<float>& signal, int start, int end, int blockSize = 512)
{
    for (int s = start; s < end; s += blockSize)
    {
        juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), signal.getNumChannels(), s, std::min (blockSize, end - s));
        stage.process (block);
    }
}

template <typename Stage>
void processAll (Stage& stage, juce::AudioBuffer<float>& signal, int blockSize = 512)
{
    processRange (stage, signal, 0, signal.getNumSamples(), blockSize);
}
}
