#pragma once

#include "processor/PluginProcessor.h"
#include "state/FloatArrayText.h"
#include "state/StateBlock.h"

#include <cstring>

/** Saving, loading and looking into saved states in tests. */
namespace StateHelpers
{
inline juce::MemoryBlock save (TendraAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

inline void load (TendraAudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

inline std::unique_ptr<juce::XmlElement> toXml (const juce::MemoryBlock& block)
{
    return StateBlock::readXml (block.getData(), (int) block.getSize());
}

inline juce::MemoryBlock toBlock (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

inline bool bitEqual (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

inline float plain (TendraAudioProcessor& p, const juce::String& id)
{
    return p.apvts.getRawParameterValue (id)->load();
}

/** Runs one block of one sample: takes the requests, runs no control tick. */
inline void takeRequests (TendraAudioProcessor& p)
{
    juce::AudioBuffer<float> buffer (2, 1);
    buffer.clear();
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
}

/** Paints the field with one value per species and captures it into a slot. */
inline void captureConstant (TendraAudioProcessor& p, int slot, float u, float v)
{
    std::fill (p.field.u.begin(), p.field.u.end(), u);
    std::fill (p.field.v.begin(), p.field.v.end(), v);
    p.snapshots.requestCapture (slot);
    takeRequests (p);
}
}
