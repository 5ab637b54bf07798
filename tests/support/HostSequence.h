#pragma once

#include "support/ScanPathCheck.h"
#include "support/StateHelpers.h"
#include "state/ParameterIds.h"

#include "dsp/SwitchFade.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

/** Reads a byte string as a sequence of host calls on a processor as a new instance with a learned
    controller on every parameter but Bypass (parameter changes, blocks of any size with
    any MIDI bytes, learned control changes among them, and any input, state saves and
    loads, prepare and release, layout changes, snapshot requests, presets, rolls)
    and checks after every block what the host relies on: the output is finite and
    within the soft clip's bounds (or, while Bypass is on, exactly the input), the field
    stays within 0..1 and every published value is finite. Shared by the fuzzer and its
    corpus replay; returns an empty text or what went wrong. */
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

/** What a run leaves behind, one hash per call and one for the end: the output of every
    block and its MIDI, every saved state, then the field, the snapshots, the published
    values and the state. Two runs of the same bytes on processors that start alike give
    the same trace; the first step that differs says where they parted. */
struct Trace
{
    std::vector<uint64_t> steps;

    void add (const void* data, size_t size)
    {
        uint64_t hash = steps.empty() ? 0xcbf29ce484222325ull : steps.back();
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ ((const uint8_t*) data)[i]) * 0x100000001b3ull;
        steps.push_back (hash);
    }

    void add (const std::vector<float>& values) { add (values.data(), values.size() * sizeof (float)); }
    void add (const juce::MemoryBlock& block) { add (block.getData(), block.getSize()); }
};

/** Where the effects stand during a block: sounding, bypassed, or fading between the two
    (Bypass fades over SwitchFade's length, so the first blocks after a change mix both). */
enum class Effects
{
    on,
    bypassed,
    fading
};

inline std::string checkBlock (TendraAudioProcessor& p, const juce::AudioBuffer<float>& in,
                               const juce::AudioBuffer<float>& out, Effects effects)
{
    const int outputs = p.getTotalNumOutputChannels();

    for (int ch = 0; ch < out.getNumChannels(); ++ch)
        for (int i = 0; i < out.getNumSamples(); ++i)
        {
            const float x = out.getSample (ch, i);
            const float y = ch < in.getNumChannels() ? in.getSample (ch, i) : 0.0f;

            if (effects == Effects::bypassed && ch < outputs)
            {
                if (! (std::isnan (y) ? std::isnan (x) : x == y))
                    return "bypass changed the input at channel " + std::to_string (ch) + ", sample " + std::to_string (i);
            }
            else if (effects == Effects::on && ! (std::isfinite (x) && std::abs (x) <= 2.0f))
            {
                return "output " + std::to_string (x) + " at channel " + std::to_string (ch) + ", sample " + std::to_string (i);
            }
            else if (effects == Effects::fading && std::isfinite (y) && ! std::isfinite (x))
            {
                // Part of the mix is the input as it came: only a finite input must stay finite.
                return "output " + std::to_string (x) + " from a finite input at channel " + std::to_string (ch)
                       + ", sample " + std::to_string (i) + " while Bypass fades";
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

/** Samples a sequence may process in all: later blocks are cut short, down to none. Hours
    of audio are the soak tests' part; the fuzzer's time goes to more sequences. */
constexpr int sampleBudget = 8192;

/** One run: the processor, the bytes left and what the host keeps between its calls. */
struct Run
{
    Run (TendraAudioProcessor& processor, const uint8_t* data, size_t size, Trace* traceToAddTo)
        : p (processor), bytes (data, size), trace (traceToAddTo) {}

    TendraAudioProcessor& p;
    Bytes bytes;
    Trace* trace = nullptr;
    int call = 0;

    double rate = 48000.0;
    int prepared = 512;
    int samplesLeft = sampleBudget;
    int channels = 2;
    bool bypassWas = false;
    bool fadesJump = true; // prepared: the next block's fades start where their switches are
    int samplesSinceBypassChanged = 0;
    juce::MemoryBlock saved;
    juce::AudioBuffer<float> input, buffer;
    juce::MidiBuffer midi;

    void record (const void* data, size_t size)
    {
        if (trace != nullptr)
            trace->add (data, size);
    }
};

// Each kind of host call reads what it needs from the bytes and returns what broke, if
// anything.

inline std::string automate (Run& r)
{
    const auto& parameters = r.p.getParameters();
    const int index = r.bytes.pick (parameters.size());
    parameters[index]->setValueNotifyingHost ((float) r.bytes.next() / 255.0f);
    return {};
}

inline std::string processBlock (Run& r)
{
    auto& bytes = r.bytes;
    const int sizes[] = { 0, 1, 2, 63, 64, 511, 512, 513, 1024, 1500, 4096 };
    const int numSamples = std::min (sizes[bytes.pick ((int) std::size (sizes))], r.samplesLeft);
    r.samplesLeft -= numSamples;
    const int numChannels = r.channels + bytes.pick (2) * bytes.pick (3);
    const int kind = bytes.pick (5);
    const float odd[] = { 0.0f, NAN, INFINITY, -INFINITY, 1e-40f, 3e38f, 1.5f };

    r.input.setSize (numChannels, numSamples);
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            r.input.setSample (ch, i, kind == 0   ? 0.0f
                                    : kind == 1 ? (float) ((i * 7919 + ch * 104729) % 2000 - 1000) / 1000.0f
                                    : kind == 2 ? odd[(size_t) ((i + ch) % 7)]
                                                : (float) (bytes.next() - 128) / 64.0f);

    r.midi.clear();
    for (int n = bytes.pick (4); --n >= 0;)
    {
        const juce::uint8 raw[] = { (juce::uint8) bytes.next(), (juce::uint8) bytes.next(), (juce::uint8) bytes.next() };
        r.midi.addEvent (raw, 1 + bytes.pick (3), numSamples > 0 ? bytes.next() * numSamples / 256 : 0);
    }

    r.buffer.makeCopyOf (r.input);
    const bool bypassed = r.p.apvts.getRawParameterValue (ParamId::bypass)->load() > 0.5f;

    // The fades settle SwitchFade's length after Bypass last changed, or at once in the
    // first block after a prepare.
    if (bypassed != r.bypassWas || r.fadesJump)
        r.samplesSinceBypassChanged = r.fadesJump ? std::numeric_limits<int>::max() / 2 : 0;
    r.bypassWas = bypassed;
    r.fadesJump = false;
    const bool settled = r.samplesSinceBypassChanged >= (int) std::lround (r.rate * SwitchFade::fadeSeconds);
    const auto effects = ! settled ? Effects::fading : bypassed ? Effects::bypassed : Effects::on;
    r.samplesSinceBypassChanged = std::min (r.samplesSinceBypassChanged, std::numeric_limits<int>::max() / 2) + numSamples;

    r.p.processBlock (r.buffer, r.midi);

    for (int ch = 0; ch < r.buffer.getNumChannels(); ++ch)
        r.record (r.buffer.getReadPointer (ch), (size_t) numSamples * sizeof (float));
    r.record (r.midi.data.begin(), (size_t) r.midi.data.size());

    if (auto problem = checkBlock (r.p, r.input, r.buffer, effects); ! problem.empty())
        return "block " + std::to_string (r.call) + ": " + problem;
    return {};
}

// The host saves, or loads what it saved, or loads damaged bytes.
inline std::string saveOrLoad (Run& r)
{
    auto& bytes = r.bytes;

    if (bytes.pick (2) == 0)
    {
        r.saved = StateHelpers::save (r.p);
        r.record (r.saved.getData(), r.saved.getSize());
    }
    else if (bytes.pick (2) == 0)
    {
        StateHelpers::load (r.p, r.saved);
    }
    else
    {
        const int wanted = bytes.next() * 4; // read before what is left is measured
        const int length = std::min (wanted, (int) (bytes.size - bytes.position));
        r.p.setStateInformation (bytes.data + bytes.position, length);
        bytes.position += (size_t) length;
    }

    return {};
}

// Prepare again, maybe after a release and with another layout.
inline std::string prepare (Run& r)
{
    auto& bytes = r.bytes;
    const double rates[] = { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };
    const int blockSizes[] = { 1, 32, 64, 512, 1024, 4096 };
    r.rate = rates[bytes.pick (5)];
    r.prepared = blockSizes[bytes.pick (6)];

    if (bytes.pick (2) == 0)
    {
        r.p.releaseResources();
        r.channels = 1 + bytes.pick (2);
        juce::AudioProcessor::BusesLayout layout;
        const auto set = r.channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        r.p.setBusesLayout (layout);
    }

    r.p.setRateAndBufferSizeDetails (r.rate, r.prepared);
    r.p.prepareToPlay (r.rate, r.prepared);
    r.fadesJump = true;
    return {};
}

inline std::string snapshotButton (Run& r)
{
    if (r.bytes.pick (2) == 0)
        r.p.snapshots.requestCapture (r.bytes.pick (2));
    else
        r.p.snapshots.requestClear (r.bytes.pick (2));
    return {};
}

inline std::string preset (Run& r)
{
    r.p.applyPreset (r.bytes.pick (10) - 1);
    return {};
}

inline std::string roll (Run& r)
{
    auto& bytes = r.bytes;
    juce::Random random (bytes.next());
    r.p.randomizePatch (bytes.pick (2), bytes.pick (2), bytes.pick (2), bytes.pick (2), random);
    return {};
}

inline std::string scanPathText (Run& r)
{
    auto& bytes = r.bytes;
    const int scan = bytes.pick (4) - 1; // -1 and 3 name no scan
    const int wanted = bytes.next(); // read before what is left is measured
    const int length = std::min (wanted, (int) (bytes.size - bytes.position));
    r.p.setScanPathFromString (scan, ScanPathCheck::textFrom (bytes.data + bytes.position, (size_t) length));
    bytes.position += (size_t) length;
    return {};
}

// A stroke painted into the field: up to 64 spots a call, inside the field, beyond its
// edges or not numbers at all; a few calls between blocks fill the ring.
inline std::string paintStroke (Run& r)
{
    auto& bytes = r.bytes;
    const float odd[] = { NAN, INFINITY, -INFINITY, -0.5f, 1.5f, 3e38f };

    for (int n = bytes.pick (65); --n >= 0;)
    {
        auto coordinate = [&bytes, &odd] { return bytes.pick (8) == 0 ? odd[(size_t) bytes.pick (6)] : (float) bytes.next() / 255.0f; };
        const float x = coordinate();
        r.p.paintedSpots.push (x, coordinate());
    }

    return {};
}

using Call = std::string (*) (Run&);

/** The calls one byte picks from: automation and blocks twice as often as the rest. A new
    kind of input is one more function and one more row (the byte then picks among more
    rows, so older inputs take other paths: merge the corpus again). */
inline constexpr Call calls[] = { automate, automate, processBlock, processBlock, saveOrLoad,
                                  prepare, snapshotButton, preset, roll, scanPathText, paintStroke };

/** At most this many calls a sequence. */
constexpr int maxCalls = 96;

/** Runs the bytes on p, which must be as a new instance: prepared at 48 kHz for blocks of
    512 first. With a trace, records it. */
inline std::string run (TendraAudioProcessor& p, const uint8_t* data, size_t size, Trace* trace = nullptr)
{
    Run r (p, data, size, trace);
    p.setRateAndBufferSizeDetails (r.rate, r.prepared);
    p.prepareToPlay (r.rate, r.prepared);
    learnControllers (p);

    for (; r.call < maxCalls && ! r.bytes.done(); ++r.call)
        if (auto problem = calls[r.bytes.pick ((int) std::size (calls))] (r); ! problem.empty())
            return problem;

    if (trace != nullptr)
    {
        trace->add (p.field.u);
        trace->add (p.field.v);
        for (int s = 0; s < ReactionDiffusion::numSlots; ++s)
        {
            const bool filled = p.field.hasSnap[(size_t) s].load();
            trace->add (&filled, sizeof (filled));
            trace->add (p.field.snapU[(size_t) s]);
            trace->add (p.field.snapV[(size_t) s]);
        }
        for (const auto& sum : p.modulation.modSum)
        {
            const float x = sum.load();
            trace->add (&x, sizeof (x));
        }
        const float published[] = { p.envLevelShared.load(), p.injectX.load(), p.injectY.load() };
        const uint32_t counts[] = { (uint32_t) p.injectCount.load(), p.getTickCount() };
        trace->add (published, sizeof (published));
        trace->add (counts, sizeof (counts));
        trace->add (StateHelpers::save (p));
    }

    return {};
}
}
