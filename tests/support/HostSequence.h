#pragma once

#include "support/ScanPathCheck.h"
#include "support/StateHelpers.h"
#include "state/ParameterIds.h"

#include <cmath>
#include <string>

/** Reads a byte string as a sequence of host calls on a fresh processor with a learned
    controller on every parameter but Bypass (parameter changes, blocks of any size with
    any MIDI bytes, learned control changes among them, and any input, state saves and
    loads, prepare and release, layout changes, snapshot requests, presets, rolls)
    and checks after every block what the host relies on: the output is finite and
    within the soft clip's bounds (or, while Bypass is on, exactly the input), the
    field stays within 0..1 and every published value is finite. Shared by the fuzzer
    and its corpus replay; returns an empty text or what went wrong. */
namespace HostSequence
{
class Bytes
{
public:
    Bytes (const uint8_t* d, size_t n) : data (d), size (n) {}
    bool done() const noexcept { return position >= size; }
    int next() noexcept { return position < size ? data[position++] : 0; }
    int pick (int n) noexcept { return next() % n; }

    const uint8_t* data;
    size_t size;
    size_t position = 0;
};

inline std::string checkBlock (TendraAudioProcessor& p, const juce::AudioBuffer<float>& in,
                               const juce::AudioBuffer<float>& out, bool bypassed)
{
    const int outputs = p.getTotalNumOutputChannels();

    for (int ch = 0; ch < out.getNumChannels(); ++ch)
        for (int i = 0; i < out.getNumSamples(); ++i)
        {
            const float x = out.getSample (ch, i);

            if (bypassed && ch < outputs)
            {
                const float y = in.getSample (ch, i);
                if (! (std::isnan (y) ? std::isnan (x) : x == y))
                    return "bypass changed the input at channel " + std::to_string (ch) + ", sample " + std::to_string (i);
            }
            else if (! bypassed && ! (std::isfinite (x) && std::abs (x) <= 2.0f))
            {
                return "output " + std::to_string (x) + " at channel " + std::to_string (ch) + ", sample " + std::to_string (i);
            }
        }

    for (size_t i = 0; i < p.field.v.size(); ++i)
        if (! (p.field.u[i] >= 0.0f && p.field.u[i] <= 1.0f && p.field.v[i] >= 0.0f && p.field.v[i] <= 1.0f))
            return "field cell " + std::to_string (i) + " outside 0..1";

    for (const auto& sum : p.modulation.modSum)
        if (! std::isfinite (sum.load()))
            return "a modulation sum is not finite";

    for (int n = 0; n < 12; ++n)
        if (! std::isfinite (p.modulation.sourceValue (n)))
            return "source " + std::to_string (n) + " is not finite";

    if (! std::isfinite (p.envLevelShared.load()))
        return "the envelope level is not finite";

    return {};
}

/** Every parameter but Bypass (which the block check reads before the block) learns a
    controller of its own, spread over the channels, so that the control changes in the
    blocks' MIDI bytes move them and the states saved and loaded carry them. */
inline void learnControllers (TendraAudioProcessor& p)
{
    for (int parameter = 0; parameter < ParamIndex::count; ++parameter)
        if (parameter != ParamIndex::bypass)
            p.midiMappings.bind (parameter, { 1 + parameter % 16, (parameter * 5) % 128 });
}

inline std::string run (const uint8_t* data, size_t size)
{
    TendraAudioProcessor p;
    double rate = 48000.0;
    int prepared = 512;
    int channels = 2;
    p.setRateAndBufferSizeDetails (rate, prepared);
    p.prepareToPlay (rate, prepared);
    learnControllers (p);

    Bytes bytes (data, size);
    juce::MemoryBlock saved;
    juce::AudioBuffer<float> input, buffer;
    juce::MidiBuffer midi;
    const auto& parameters = p.getParameters();

    for (int op = 0; op < 96 && ! bytes.done(); ++op)
    {
        switch (bytes.pick (10))
        {
            case 0:
            case 1: // automation
            {
                const int index = bytes.pick (parameters.size());
                parameters[index]->setValueNotifyingHost ((float) bytes.next() / 255.0f);
                break;
            }

            case 2:
            case 3: // a block
            {
                const int sizes[] = { 0, 1, 2, 63, 64, 511, 512, 513, 1024, 1500, 4096 };
                const int numSamples = sizes[bytes.pick ((int) std::size (sizes))];
                const int numChannels = channels + bytes.pick (2) * bytes.pick (3);
                const int kind = bytes.pick (5);
                const float odd[] = { 0.0f, NAN, INFINITY, -INFINITY, 1e-40f, 3e38f, 1.5f };

                input.setSize (numChannels, numSamples);
                for (int ch = 0; ch < numChannels; ++ch)
                    for (int i = 0; i < numSamples; ++i)
                        input.setSample (ch, i, kind == 0   ? 0.0f
                                                : kind == 1 ? (float) ((i * 7919 + ch * 104729) % 2000 - 1000) / 1000.0f
                                                : kind == 2 ? odd[(size_t) ((i + ch) % 7)]
                                                            : (float) (bytes.next() - 128) / 64.0f);

                midi.clear();
                for (int n = bytes.pick (4); --n >= 0;)
                {
                    const juce::uint8 raw[] = { (juce::uint8) bytes.next(), (juce::uint8) bytes.next(), (juce::uint8) bytes.next() };
                    midi.addEvent (raw, 1 + bytes.pick (3), numSamples > 0 ? bytes.next() * numSamples / 256 : 0);
                }

                buffer.makeCopyOf (input);
                const bool bypassed = p.apvts.getRawParameterValue (ParamId::bypass)->load() > 0.5f;
                p.processBlock (buffer, midi);

                if (auto problem = checkBlock (p, input, buffer, bypassed); ! problem.empty())
                    return "block " + std::to_string (op) + ": " + problem;
                break;
            }

            case 4: // the host saves, or loads what it saved, or loads damaged bytes
                if (bytes.pick (2) == 0)
                    saved = StateHelpers::save (p);
                else if (bytes.pick (2) == 0)
                    StateHelpers::load (p, saved);
                else
                {
                    const int length = std::min (bytes.next() * 4, (int) (bytes.size - bytes.position));
                    p.setStateInformation (bytes.data + bytes.position, length);
                    bytes.position += (size_t) length;
                }
                break;

            case 5: // prepare again, maybe after a release and with another layout
            {
                const double rates[] = { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };
                const int blockSizes[] = { 1, 32, 64, 512, 1024, 4096 };
                rate = rates[bytes.pick (5)];
                prepared = blockSizes[bytes.pick (6)];

                if (bytes.pick (2) == 0)
                {
                    p.releaseResources();
                    channels = 1 + bytes.pick (2);
                    juce::AudioProcessor::BusesLayout layout;
                    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
                    layout.inputBuses.add (set);
                    layout.outputBuses.add (set);
                    p.setBusesLayout (layout);
                }

                p.setRateAndBufferSizeDetails (rate, prepared);
                p.prepareToPlay (rate, prepared);
                break;
            }

            case 6: // snapshot buttons
                if (bytes.pick (2) == 0)
                    p.snapshots.requestCapture (bytes.pick (2));
                else
                    p.snapshots.requestClear (bytes.pick (2));
                break;

            case 7:
                p.applyPreset (bytes.pick (10) - 1);
                break;

            case 8:
            {
                juce::Random random (bytes.next());
                p.randomizePatch (bytes.pick (2), bytes.pick (2), bytes.pick (2), bytes.pick (2), random);
                break;
            }

            default: // a scan path from text
            {
                const int scan = bytes.pick (4) - 1; // -1 and 3 name no scan
                const int length = std::min (bytes.next(), (int) (bytes.size - bytes.position));
                p.setScanPathFromString (scan, ScanPathCheck::textFrom (bytes.data + bytes.position, (size_t) length));
                bytes.position += (size_t) length;
                break;
            }
        }
    }

    return {};
}
}
