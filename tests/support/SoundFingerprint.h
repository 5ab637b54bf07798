#pragma once

#include "processor/PluginProcessor.h"

#include <array>
#include <cmath>
#include <optional>
#include <vector>

/** A short picture of how a saved state sounds: a new processor loads the state and
    plays a fixed input with a few notes; the fingerprint is the RMS level of each channel
    over each 10 ms, in dB. Stored beside each saved state of tests/state/saved-states and
    compared by SavedStates.*; scripts/fingerprints.sh writes them all again when the sound
    changes on purpose. */
namespace SoundFingerprint
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int frameSamples = 480;    // 10 ms
constexpr int numFrames = 200;       // 2 s
constexpr int numSamples = frameSamples * numFrames;
constexpr double floorDb = -100.0;   // quieter counts as this
constexpr double silentDb = -90.0;   // where both prints are below this, nothing is compared

/** Two channels' levels in dB, one pair a frame. */
using Print = std::vector<std::array<float, 2>>;

/** The input, the same on every machine: a sawtooth burst every 250 ms on each side (other
    pitches left and right), decaying linearly, over a little noise from a linear
    congruential generator. No library function, so no instruction set changes a sample. */
inline void fillInput (juce::AudioBuffer<float>& buffer, int start, uint32_t& noise)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const int n = start + i;
        const int sinceBurst = n % 12000;
        const float envelope = sinceBurst < 3000 ? 1.0f - (float) sinceBurst / 3000.0f : 0.0f;

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        {
            const int period = ch == 0 ? 218 : 165;
            const float saw = (float) (n % period) / (float) period * 2.0f - 1.0f;
            noise = noise * 1664525u + 1013904223u;
            const float hiss = (float) (noise >> 8) / 16777216.0f * 2.0f - 1.0f;
            buffer.setSample (ch, i, 0.45f * envelope * saw + 0.03f * hiss);
        }
    }
}

/** Notes that paint into the field (where the state lets them): sample, note, velocity. */
constexpr std::array<std::array<int, 3>, 3> notes { { { 6000, 48, 110 }, { 27000, 67, 90 }, { 51000, 84, 70 } } };

/** Plays the fixed input through p, loaded and not yet prepared, and measures it. */
inline Print render (TendraAudioProcessor& p)
{
    p.setRateAndBufferSizeDetails (sampleRate, blockSize);
    p.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    std::vector<double> squares ((size_t) numFrames * 2, 0.0);
    uint32_t noise = 1;

    for (int start = 0; start < numSamples; start += blockSize)
    {
        const int length = std::min (blockSize, numSamples - start);
        block.setSize (2, length, false, false, true);
        fillInput (block, start, noise);

        midi.clear();
        for (const auto& [at, note, velocity] : notes)
            if (at >= start && at < start + length)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity), at - start);

        p.processBlock (block, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < length; ++i)
            {
                const double x = block.getSample (ch, i);
                squares[(size_t) ((start + i) / frameSamples * 2 + ch)] += x * x;
            }
    }

    Print print ((size_t) numFrames);

    for (size_t f = 0; f < print.size(); ++f)
        for (size_t ch = 0; ch < 2; ++ch)
        {
            const double meanSquare = squares[f * 2 + ch] / frameSamples;
            // A non-finite sample must show, never vanish into the floor.
            print[f][ch] = std::isfinite (meanSquare) ? (float) std::max (floorDb, 10.0 * std::log10 (std::max (meanSquare, 1e-30)))
                                                      : NAN;
        }

    return print;
}

/** A new processor loads the block as a host restores it, then plays. Nothing when the
    block holds no state the processor reads. */
inline std::optional<Print> render (const juce::MemoryBlock& state)
{
    if (! TendraAudioProcessor::decodeState (state.getData(), (int) state.getSize()))
        return std::nullopt;

    TendraAudioProcessor p;
    p.setStateInformation (state.getData(), (int) state.getSize());
    return render (p);
}

inline juce::String toText (const Print& print)
{
    juce::String text ("# Tendra sound fingerprint: RMS in dB of each 10 ms of 2 s at 48 kHz, left and right\n");

    for (const auto& frame : print)
        text << juce::String (frame[0], 3) << " " << juce::String (frame[1], 3) << "\n";

    return text;
}

inline std::optional<Print> fromText (const juce::String& text)
{
    Print print;

    for (const auto& line : juce::StringArray::fromLines (text))
    {
        if (line.startsWith ("#") || line.trim().isEmpty())
            continue;

        const auto words = juce::StringArray::fromTokens (line, " ", {});
        if (words.size() != 2)
            return std::nullopt;

        print.push_back ({ words[0].getFloatValue(), words[1].getFloatValue() });
    }

    if (print.size() != (size_t) numFrames)
        return std::nullopt;

    return print;
}

/** How far a print lies from the stored one: the largest difference of any frame and the
    mean difference (signed, so a level moved everywhere adds up), in dB, over the frames
    where either is above silentDb. */
struct Difference
{
    double largest = 0.0;
    double mean = 0.0;
    int worstFrame = -1;
    int comparedFrames = 0;
};

/** The same sound, within what another instruction set or compiler may change (library
    functions that round their last bit differently): no frame more than 0.05 dB away, and
    on average not more than 0.02 dB. A gain moved by 0.1 dB anywhere in the chain moves
    the frames it reaches by about that much. */
constexpr double largestDifferenceDb = 0.05;
constexpr double meanDifferenceDb = 0.02;

inline Difference compare (const Print& expected, const Print& actual);

inline bool isSameSound (const Difference& d)
{
    return d.largest <= largestDifferenceDb && std::abs (d.mean) <= meanDifferenceDb;
}

inline Difference compare (const Print& expected, const Print& actual)
{
    Difference d;
    double sum = 0.0;

    for (size_t f = 0; f < std::min (expected.size(), actual.size()); ++f)
        for (size_t ch = 0; ch < 2; ++ch)
        {
            const double e = expected[f][ch], a = actual[f][ch];

            if (! std::isfinite (a))
            {
                d.largest = INFINITY;
                d.worstFrame = (int) f;
                continue;
            }

            if (e <= silentDb && a <= silentDb)
                continue;

            const double difference = a - e;
            sum += difference;
            ++d.comparedFrames;

            if (std::abs (difference) > d.largest)
            {
                d.largest = std::abs (difference);
                d.worstFrame = (int) f;
            }
        }

    d.mean = d.comparedFrames > 0 ? sum / d.comparedFrames : 0.0;
    return d;
}
}
