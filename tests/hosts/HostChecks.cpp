// The checks: what a strict validator asks of a plug-in, asked through a real host.

#include "HeapCalls.h"
#include "HostCheck.h"
#include "modulation/TendraMod.h"
#include "state/ParameterIds.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <set>
#include <thread>

namespace HostCheck
{
namespace
{
using TendraParams::Definition;
using TendraParams::Kind;

const std::vector<Definition>& definitions() { return TendraParams::definitions(); }

constexpr float outputBound = 2.0001f; // the soft clip's ceiling
constexpr int maxBlock = 4096;

//==============================================================================
// Signals

using Input = std::function<float (int channel, juce::int64 index)>;

Input silence() { return [] (int, juce::int64) { return 0.0f; }; }

Input tone (double rate)
{
    return [rate] (int ch, juce::int64 i)
    {
        const double t = (double) i / rate;
        return (float) (0.3 * std::sin (juce::MathConstants<double>::twoPi * 440.0 * t + ch)
                        + 0.2 * std::sin (juce::MathConstants<double>::twoPi * 3000.0 * t));
    };
}

Input garbage()
{
    return [] (int ch, juce::int64 i)
    {
        const float values[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(), 1e-40f, -std::numeric_limits<float>::denorm_min(),
                                 1e30f, 0.5f, -1e-39f };
        return values[(size_t) (i * 3 + ch) % std::size (values)];
    };
}

//==============================================================================
// Playing audio through the hosted instance

struct Result
{
    bool finite = true;      // every sample finite and within the soft clip's ceiling
    bool equalsInput = true; // every sample left exactly as it came in
    float peak = 0.0f;
    int blocks = 0;
    int noteEventsOut = 0;
    int controlChangesOut = 0;
    std::set<int> controllers;
    std::set<int> channels;
};

/** Heap calls inside the hosted process calls of a stream, read once it has stopped.
    Two kinds are nobody's processing: the first call on a new thread, where JUCE's VST3
    host sizes its channel lists, and the dynamic loader setting up a library's
    thread-local storage the first time the thread touches it (JUCE's VST3 wrapper keeps
    a flag there that it sets when a parameter changes inside a process call). */
struct HeapRecord
{
    int processCalls = 0;
    int callsWithHeapCalls = 0;
    int callsBeyondTheVst3Wrapper = 0; // see vst3WrapperOnly
    HeapCalls::Tally worst;            // the call with the most bytes beyond the wrapper's

    // JUCE 7.0.5's VST3 wrapper allocates and frees one 8-byte block in every process
    // call (juce_VST3Common.h, its channel list): not Tendra's, and not the host's.
    static bool vst3WrapperOnly (const HeapCalls::Tally& t)
    {
        return t.allocations == t.eightByteAllocations && t.allocations <= 1 && t.frees <= 1;
    }

    void add (const HeapCalls::Tally& t, bool vst3)
    {
        if (++processCalls == 1 || t.allocations + t.frees == 0)
            return;

        ++callsWithHeapCalls;

        if (vst3 && vst3WrapperOnly (t))
            return;

        ++callsBeyondTheVst3Wrapper;

        if (t.bytes >= worst.bytes)
            worst = t;
    }
};

struct Stream
{
    explicit Stream (juce::AudioPluginInstance& p) : plugin (p)
    {
        buffer.setSize (2, maxBlock);
        input.setSize (2, maxBlock);
        midi.ensureSize (4096);
    }

    /** Plays numSamples in blocks of blockSize; with notes, a note-on (and its note-off)
        every fifth of a second. */
    Result play (double rate, int blockSize, int numSamples, const Input& signal, bool notes)
    {
        Result result;
        const auto noteEvery = (juce::int64) (rate / 5.0);

        for (int done = 0; done < numSamples; done += blockSize)
        {
            const int n = std::min (blockSize, numSamples - done);
            buffer.setSize (2, n, false, false, true);
            input.setSize (2, n, false, false, true);
            midi.clear();

            for (int i = 0; i < n; ++i)
            {
                for (int ch = 0; ch < 2; ++ch)
                    input.setSample (ch, i, signal (ch, position + i));

                if (notes && (position + i) % noteEvery == 0)
                {
                    const auto note = fixedNote >= 0 ? fixedNote : 36 + (int) ((position + i) / noteEvery * 7 % 60);
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), i);
                }

                if (notes && (position + i) % noteEvery == noteEvery / 2)
                    midi.addEvent (juce::MidiMessage::noteOff (1, 60), i);
            }

            for (int ch = 0; ch < 2; ++ch)
                buffer.copyFrom (ch, 0, input, ch, 0, n);

            if (heap != nullptr)
                HeapCalls::begin();

            plugin.processBlock (buffer, midi);

            if (heap != nullptr)
                heap->add (HeapCalls::end(), vst3);

            ++result.blocks;

            if (recording != nullptr)
                for (int ch = 0; ch < 2; ++ch)
                    recording->insert (recording->end(), buffer.getReadPointer (ch), buffer.getReadPointer (ch) + n);

            for (int ch = 0; ch < 2; ++ch)
            {
                for (int i = 0; i < n; ++i)
                {
                    const float out = buffer.getSample (ch, i), in = input.getSample (ch, i);
                    result.finite = result.finite && std::isfinite (out) && std::abs (out) <= outputBound;
                    result.equalsInput = result.equalsInput && (out == in || (std::isnan (out) && std::isnan (in)));
                    result.peak = std::max (result.peak, std::abs (out));
                }
            }

            for (const auto event : midi)
            {
                const auto message = event.getMessage();

                if (message.isNoteOnOrOff())
                    ++result.noteEventsOut;

                if (message.isController())
                {
                    ++result.controlChangesOut;
                    result.controllers.insert (message.getControllerNumber());
                    result.channels.insert (message.getChannel());
                }
            }

            position += n;
        }

        return result;
    }

    juce::AudioPluginInstance& plugin;
    int fixedNote = -1; // every note at this pitch, or spread over the keyboard
    HeapRecord* heap = nullptr; // counts the heap calls of every process call when set
    bool vst3 = false;
    std::vector<float>* recording = nullptr; // when set, every output sample is appended, channel by channel per block
    juce::AudioBuffer<float> buffer, input;
    juce::MidiBuffer midi;
    juce::int64 position = 0;
};

// Only prepareToPlay: JUCE's VST3 host skips its set-up when the instance already
// carries the new rate and size.
void prepare (juce::AudioPluginInstance& plugin, double rate, int blockSize)
{
    plugin.prepareToPlay (rate, blockSize);
}

int seconds (double rate, double s) { return (int) (rate * s); }

/** Plays on its own thread, as a host's audio thread does, until stopped. */
struct AudioThread
{
    AudioThread (juce::AudioPluginInstance& p, double r, int blockSize, HeapRecord* heap = nullptr, bool vst3 = false)
        : stream (p), rate (r)
    {
        stream.heap = heap;
        stream.vst3 = vst3;
        thread = std::thread ([this, blockSize]
        {
            const auto signal = tone (rate);

            while (! stopRequested)
            {
                const auto result = stream.play (rate, blockSize, blockSize, signal, true);
                allFinite = allFinite && result.finite;
                ++blocks;
            }
        });
    }

    ~AudioThread() { stop(); }

    void stop()
    {
        stopRequested = true;

        if (thread.joinable())
            thread.join();
    }

    Stream stream;
    double rate;
    std::atomic<bool> stopRequested { false }, allFinite { true };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};

void waitForBlocks (AudioThread& audio, int count)
{
    const auto until = juce::Time::getMillisecondCounter() + 10000;
    const int start = audio.blocks;

    while (audio.blocks < start + count && juce::Time::getMillisecondCounter() < until)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
}

//==============================================================================
// Parameters as a host sees them

/** The text a host's control uses for a plain value. */
juce::String textFor (const Definition& d, float plain)
{
    switch (d.kind)
    {
        case Kind::choice:  return d.choices[juce::jlimit (0, d.choices.size() - 1, (int) std::lround (plain))];
        case Kind::toggle:  return plain > 0.5f ? "On" : "Off";
        case Kind::integer: return juce::String ((int) std::lround (plain));
        case Kind::floating: break;
    }

    return juce::String (plain);
}

/** Sets a parameter the way a host's generic editor does: from the text of a value. */
void setPlain (juce::AudioProcessorParameter& p, const Definition& d, float plain)
{
    p.beginChangeGesture();
    p.setValueNotifyingHost (p.getValueForText (textFor (d, plain)));
    p.endChangeGesture();
}

int indexOf (const juce::String& id)
{
    const int index = TendraParams::indexOf (id);
    jassert (index >= 0);
    return index;
}

void setById (LoadedPlugin& plugin, const juce::String& id, float plain)
{
    const auto i = indexOf (id);
    setPlain (*plugin.parameters[(size_t) i], definitions()[(size_t) i], plain);
}

/** A patch that moves every parameter (bypass stays off); seed picks the values. */
void applyPatch (LoadedPlugin& plugin, int seed)
{
    const auto& all = definitions();

    for (size_t i = 0; i < all.size(); ++i)
    {
        const auto& d = all[i];
        const float fraction = std::fmod (0.13f + 0.37f * (float) (i + (size_t) seed * 11), 1.0f);
        float plain = 0.0f;

        switch (d.kind)
        {
            case Kind::floating: plain = d.start + (d.end - d.start) * fraction; break;
            case Kind::choice:   plain = (float) ((i * 3 + (size_t) seed) % (size_t) d.choices.size()); break;
            case Kind::toggle:   plain = (float) ((i + (size_t) seed) % 2); break;
            case Kind::integer:  plain = d.start + (float) ((i * 7 + (size_t) seed) % (size_t) (d.end - d.start + 1)); break;
        }

        if (d.id != ParamId::bypass)
            setPlain (*plugin.parameters[i], d, plain);
    }
}

/** Every effect stage on, and all thirteen sources out as control changes. */
void enableEverything (LoadedPlugin& plugin)
{
    for (auto* id : { ParamId::filterEnable, ParamId::grainEnable, ParamId::shiftEnable, ParamId::spaceEnable, ParamId::stereoEnable, ParamId::autoGain, ParamId::reactEnable })
        setById (plugin, id, 1.0f);

    setById (plugin, ParamId::grainMix, 0.5f);
    setById (plugin, ParamId::shiftHz, 60.0f);
    setById (plugin, ParamId::probeTarget (2), TendraMod::freqShift); // a field-driven frequency shift
    setById (plugin, ParamId::probeDepth (2), 0.8f);
    setById (plugin, ParamId::midiOutEnable, 1.0f);

    for (int n = 0; n < 13; ++n)
        setById (plugin, ParamId::midiSourceEnable (n), 1.0f);
}

/** What the host shows for every parameter. */
juce::StringArray texts (LoadedPlugin& plugin)
{
    juce::StringArray result;

    for (auto* p : plugin.parameters)
        result.add (p->getText (p->getValue(), 1024));

    return result;
}

// A float's text shows its step's decimals: within half a step, or a hair of the value.
float textTolerance (const Definition& d, float value)
{
    return std::max (d.step * 0.5f, 1e-6f) + 1e-5f * std::abs (value);
}

/** Menus and switches show the same item; numbers the same value to within half a step
    (an LV2 host shows the value it sent, the plug-in keeps it on its step). */
void expectSameValues (const juce::StringArray& shown, const juce::StringArray& expected, const juce::String& when, Failures& failures)
{
    for (int i = 0; i < expected.size(); ++i)
    {
        const auto& d = definitions()[(size_t) i];
        const bool numeric = d.kind == Kind::floating || d.kind == Kind::integer;
        const bool same = numeric ? std::abs (shown[i].getFloatValue() - expected[i].getFloatValue()) <= textTolerance (d, expected[i].getFloatValue())
                                  : shown[i] == expected[i];
        failures.expect (same, when + ": " + d.id + " shows " + shown[i] + ", expected " + expected[i]);
    }
}

juce::MemoryBlock saveState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock block;
    plugin.getStateInformation (block);
    return block;
}

void loadState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& block)
{
    plugin.setStateInformation (block.getData(), (int) block.getSize());
}

bool near (float a, float b, float tolerance) { return std::abs (a - b) <= tolerance; }

void checkParameter (juce::AudioProcessorParameter& p, const Definition& d, Failures& failures)
{
    const auto where = "parameter " + juce::String (p.getParameterIndex()) + " (" + d.id + "): ";
    failures.expect (p.getName (1024) == d.name, where + "name \"" + p.getName (1024) + "\", expected \"" + d.name + "\"");

    const auto textAt = [&p] (float normalised) { return p.getText (normalised, 1024); };

    if (d.kind == Kind::choice)
    {
        const int n = d.choices.size();
        failures.expect (p.getNumSteps() == n, where + juce::String (p.getNumSteps()) + " steps for " + juce::String (n) + " items");
        failures.expect (textAt (p.getDefaultValue()) == d.choices[(int) d.defaultValue], where + "default shows " + textAt (p.getDefaultValue()));

        for (int k = 0; k < n; ++k)
        {
            const float at = (float) k / (float) (n - 1);
            failures.expect (textAt (at) == d.choices[k], where + "item " + juce::String (k) + " shows \"" + textAt (at) + "\"");
            failures.expect (near (p.getValueForText (d.choices[k]), at, 1e-4f),
                             where + "menu item \"" + d.choices[k] + "\" sets " + juce::String (p.getValueForText (d.choices[k])) + ", not " + juce::String (at));
        }

        return;
    }

    if (d.kind == Kind::toggle)
    {
        failures.expect (p.getNumSteps() == 2, where + juce::String (p.getNumSteps()) + " steps for a switch");
        failures.expect (textAt (0.0f) == "Off" && textAt (1.0f) == "On", where + "shows " + textAt (0.0f) + "/" + textAt (1.0f));
        failures.expect (textAt (p.getDefaultValue()) == (d.defaultValue > 0.5f ? "On" : "Off"), where + "default shows " + textAt (p.getDefaultValue()));
        return;
    }

    const float low = textAt (0.0f).getFloatValue(), high = textAt (1.0f).getFloatValue();
    const float fallback = textAt (p.getDefaultValue()).getFloatValue();
    failures.expect (near (low, d.start, textTolerance (d, d.start)), where + "lowest value shows " + textAt (0.0f));
    failures.expect (near (high, d.end, textTolerance (d, d.end)), where + "highest value shows " + textAt (1.0f));
    failures.expect (near (fallback, d.defaultValue, textTolerance (d, d.defaultValue)), where + "default shows " + textAt (p.getDefaultValue()));
}

//==============================================================================
// The checks

void description (LoadedPlugin& plugin, Failures& failures)
{
    const auto& d = plugin.description;
    auto& p = *plugin.instance;

    failures.expect (d.name == "Tendra" && p.getName() == "Tendra", "name " + d.name);
    failures.expect (d.manufacturerName == "Tendra", "manufacturer " + d.manufacturerName);
    // The VST3 class info carries the project version; JUCE's LV2 host reads none (lv2-metadata.sh checks the Turtle).
    if (! plugin.isLv2())
        failures.expect (d.version == TENDRA_EXPECTED_VERSION, "version \"" + d.version + "\"");
    failures.expect (! d.isInstrument, "listed as an instrument");
    failures.expect (d.numInputChannels == 2 && d.numOutputChannels == 2,
                     "description has " + juce::String (d.numInputChannels) + " in / " + juce::String (d.numOutputChannels) + " out");
    failures.expect (p.getTotalNumInputChannels() == 2 && p.getTotalNumOutputChannels() == 2,
                     "instance has " + juce::String (p.getTotalNumInputChannels()) + " in / " + juce::String (p.getTotalNumOutputChannels()) + " out");
    failures.expect (p.acceptsMidi(), "takes no MIDI in");
    failures.expect (p.producesMidi(), "sends no MIDI out");
    failures.expect (p.getLatencySamples() == 0, "latency " + juce::String (p.getLatencySamples()));

    // Tendra's own, plus the host's bypass (which is none of them), and in the VST3 the
    // wrapper's stand-ins for MIDI controllers, through which VST3 hosts deliver control
    // changes (MIDI learn needs them): one per channel and controller, pressure and pitch
    // bend, none automatable, so hosts offer none of them for automation.
    failures.expect (plugin.ownParameterCount == (int) definitions().size(),
                     juce::String (plugin.ownParameterCount) + " parameters besides the host bypass and the controller stand-ins, expected "
                         + juce::String ((int) definitions().size()));
    const int standIns = plugin.isLv2() ? 0 : 16 * 130;
    failures.expect (p.getParameters().size() == plugin.ownParameterCount + standIns + (p.getBypassParameter() != nullptr ? 1 : 0),
                     juce::String (p.getParameters().size()) + " parameters in all");

    for (auto* parameter : p.getParameters())
        if (isControllerStandIn (*parameter))
            failures.expect (! parameter->isAutomatable(), parameter->getName (64) + " can be automated");

    for (size_t i = 0; i < definitions().size(); ++i)
        checkParameter (*plugin.parameters[i], definitions()[i], failures);
}

void stateRoundTrip (LoadedPlugin& plugin, Failures& failures)
{
    auto& p = *plugin.instance;
    prepare (p, 48000.0, 512);
    Stream stream (p);
    const auto defaults = saveState (p);

    applyPatch (plugin, 1);
    stream.play (48000.0, 512, 2048, tone (48000.0), true);
    const auto shown = texts (plugin);
    const auto saved = saveState (p);
    failures.expect (saved != defaults, "the patch left the state as it was");

    // A host reopening a session: a fresh instance restored from the saved state.
    juce::String error;
    auto reopened = load (plugin.formatName, plugin.location, error);

    if (! failures.expect (reopened != nullptr, "cannot load a second instance: " + error))
        return;

    loadState (*reopened->instance, saved);
    prepare (*reopened->instance, 48000.0, 512);
    Stream (*reopened->instance).play (48000.0, 512, 1024, tone (48000.0), false);
    failures.expect (saveState (*reopened->instance) == saved, "a fresh instance restored from the state saves other bytes");
    expectSameValues (texts (*reopened), shown, "a fresh instance restored from the state", failures);
    reopened->instance.reset();

    // And back into the same instance after other changes.
    applyPatch (plugin, 2);
    stream.play (48000.0, 512, 1024, tone (48000.0), false);
    loadState (p, saved);
    stream.play (48000.0, 512, 1024, tone (48000.0), false);
    failures.expect (saveState (p) == saved, "restoring the state and saving again gives other bytes");
    expectSameValues (texts (plugin), shown, "after restoring the state", failures);
}

void switchesAfterLoad (LoadedPlugin& plugin, Failures& failures)
{
    auto& p = *plugin.instance;
    prepare (p, 48000.0, 512);
    Stream stream (p);

    // A host leaves switches and menus between their legal values (0.23 reads as off).
    const float fractions[] = { 0.23f, 0.77f, 0.49f, 0.51f, 0.04f };
    std::vector<std::pair<size_t, float>> expected;

    for (size_t i = 0; i < definitions().size(); ++i)
    {
        const auto& d = definitions()[i];

        if (d.kind != Kind::toggle && d.kind != Kind::choice)
            continue;

        const float raw = fractions[expected.size() % std::size (fractions)];
        const float steps = d.kind == Kind::toggle ? 1.0f : (float) (d.choices.size() - 1);
        plugin.parameters[i]->setValueNotifyingHost (raw);
        expected.emplace_back (i, std::round (raw * steps) / steps);
    }

    stream.play (48000.0, 512, 1024, silence(), false);
    loadState (p, saveState (p));
    stream.play (48000.0, 512, 1024, silence(), false);

    for (const auto& [i, value] : expected)
        failures.expect (near (plugin.parameters[i]->getValue(), value, 1e-6f),
                         definitions()[i].id + " reports " + juce::String (plugin.parameters[i]->getValue()) + " after the load, stored "
                             + juce::String (value));
}

void processAt (LoadedPlugin& plugin, Failures& failures, double rate)
{
    auto& p = *plugin.instance;
    constexpr int prepared = 512;
    prepare (p, rate, prepared);
    enableEverything (plugin);
    Stream stream (p);

    // Twice the prepared size breaks the host's promise in both formats. JUCE 7.0.5's VST3
    // wrapper copies the input into a scratch buffer of the prepared size before Tendra
    // sees it, so such a block corrupts the heap there; its LV2 wrapper grows its buffer.
    // The processor's own handling of long blocks is tested directly (LongBlockTest).
    std::vector<int> sizes { 1, 64, prepared };

    if (plugin.isLv2())
        sizes.push_back (2 * prepared);

    for (const int blockSize : sizes)
    {
        const auto where = juce::String (rate) + " Hz, blocks of " + juce::String (blockSize) + ": ";
        const auto quiet = stream.play (rate, blockSize, seconds (rate, 0.2), silence(), false);
        failures.expect (quiet.finite, where + "silence in gave non-finite or out-of-range output");

        const auto music = stream.play (rate, blockSize, seconds (rate, 0.3), tone (rate), true);
        failures.expect (music.finite, where + "a tone gave non-finite or out-of-range output");
        failures.expect (music.peak > 0.01f, where + "a tone gave silence (peak " + juce::String (music.peak) + ")");
        failures.expect (music.noteEventsOut == 0, where + juce::String (music.noteEventsOut) + " notes passed to the MIDI output");
    }
}

void nonFiniteInput (LoadedPlugin& plugin, Failures& failures)
{
    auto& p = *plugin.instance;
    prepare (p, 48000.0, 512);
    enableEverything (plugin);
    Stream stream (p);

    for (const int blockSize : { 512, 64, 1 })
    {
        const auto bad = stream.play (48000.0, blockSize, 9600, garbage(), true);
        failures.expect (bad.finite, "NaN, infinite and subnormal input in blocks of " + juce::String (blockSize) + " gave non-finite output");
    }

    const auto after = stream.play (48000.0, 512, seconds (48000.0, 0.5), tone (48000.0), true);
    failures.expect (after.finite, "non-finite output after the garbage stopped");
    failures.expect (after.peak > 0.01f, "silence after the garbage stopped (peak " + juce::String (after.peak) + ")");
}

void midiInAndOut (LoadedPlugin& plugin, Failures& failures)
{
    auto& p = *plugin.instance;
    prepare (p, 48000.0, 512);
    Stream stream (p);

    const auto off = stream.play (48000.0, 512, seconds (48000.0, 0.5), tone (48000.0), true);
    failures.expect (off.noteEventsOut == 0 && off.controlChangesOut == 0, "MIDI left while \"MIDI Out\" was off");

    enableEverything (plugin);
    setById (plugin, ParamId::midiOutChan, 5.0f);
    const auto on = stream.play (48000.0, 512, seconds (48000.0, 1.0), tone (48000.0), true);

    failures.expect (on.noteEventsOut == 0, juce::String (on.noteEventsOut) + " incoming notes passed to the MIDI output");
    failures.expect (on.controlChangesOut >= 13, juce::String (on.controlChangesOut) + " control changes in a second with all 13 sources on");
    failures.expect (on.controllers == std::set<int> { 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32 },
                     "control changes went to " + juce::String ((int) on.controllers.size()) + " controllers, expected 20..32");
    failures.expect (on.channels == std::set<int> { 5 }, "control changes on other channels than 5");
}

void parametersWhileProcessing (LoadedPlugin& plugin, Failures& failures)
{
    auto& p = *plugin.instance;
    prepare (p, 48000.0, 256);
    enableEverything (plugin);

    AudioThread audio (p, 48000.0, 256);
    std::mt19937 random (7);
    int changes = 0;
    const auto until = juce::Time::getMillisecondCounter() + 1500;

    while (juce::Time::getMillisecondCounter() < until)
    {
        auto* parameter = plugin.parameters[random() % plugin.parameters.size()];
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (std::uniform_real_distribution<float> (0.0f, 1.0f) (random));
        parameter->endChangeGesture();

        if (++changes % 16 == 0)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    waitForBlocks (audio, 4);
    audio.stop();

    failures.expect (audio.allFinite, "non-finite or out-of-range output while parameters changed");
    failures.expect (audio.blocks > 50, "only " + juce::String (audio.blocks.load()) + " blocks ran in 1.5 s");
    std::cout << changes << " parameter changes during " << audio.blocks.load() << " blocks" << std::endl;
}

void rateChangeAndRestore (LoadedPlugin& plugin, Failures& failures)
{
    auto& p = *plugin.instance;
    prepare (p, 44100.0, 512);
    Stream stream (p);

    applyPatch (plugin, 3);
    stream.play (44100.0, 512, seconds (44100.0, 0.3), tone (44100.0), true);
    const auto saved = saveState (p);
    const auto shown = texts (plugin);

    applyPatch (plugin, 4);
    stream.play (44100.0, 512, seconds (44100.0, 0.3), tone (44100.0), true);

    prepare (p, 96000.0, 256);
    const auto faster = stream.play (96000.0, 256, seconds (96000.0, 0.3), tone (96000.0), true);
    failures.expect (faster.finite, "non-finite output after the change to 96 kHz");

    {
        // The host restores a state while its audio thread keeps running.
        AudioThread audio (p, 96000.0, 256);
        waitForBlocks (audio, 20);
        loadState (p, saved);
        waitForBlocks (audio, 40);
        audio.stop();
        failures.expect (audio.allFinite, "non-finite output around the restore");
    }

    failures.expect (saveState (p) == saved, "the state restored mid-stream saves other bytes");
    expectSameValues (texts (plugin), shown, "after the state restored mid-stream", failures);

    prepare (p, 48000.0, 1024);
    const auto after = stream.play (48000.0, 1024, seconds (48000.0, 0.3), tone (48000.0), true);
    failures.expect (after.finite, "non-finite output after the change to 48 kHz");
}

void releaseAndPrepareAgain (LoadedPlugin& plugin, Failures& failures)
{
    auto& p = *plugin.instance;
    enableEverything (plugin);
    Stream stream (p);

    struct Setting { double rate; int block; };

    for (const auto s : { Setting { 48000.0, 512 }, Setting { 48000.0, 512 }, Setting { 44100.0, 64 }, Setting { 96000.0, 2048 } })
    {
        prepare (p, s.rate, s.block);
        const auto result = stream.play (s.rate, s.block, seconds (s.rate, 0.25), tone (s.rate), true);
        const auto where = "after preparing for " + juce::String (s.rate) + " Hz, " + juce::String (s.block) + ": ";
        failures.expect (result.finite, where + "non-finite output");
        failures.expect (result.peak > 0.01f, where + "silence");
        p.releaseResources();
    }
}

void hostBypass (LoadedPlugin& plugin, Failures& failures)
{
    auto& p = *plugin.instance;
    auto* bypass = p.getBypassParameter();

    if (! failures.expect (bypass != nullptr, "the host offers no bypass"))
        return;

    prepare (p, 48000.0, 512);
    enableEverything (plugin);

    // Probe 1 stands where every note lands (note 60 at velocity 100) and goes out in
    // 14 bits, so control changes keep coming only while notes reach a running field.
    setById (plugin, ParamId::probeX (0), 0.4f);
    setById (plugin, ParamId::probeY (0), 100.0f / 127.0f);
    setById (plugin, ParamId::midiOutHighRes, 1.0f);

    Stream stream (p);
    stream.fixedNote = 60;

    const auto running = stream.play (48000.0, 512, seconds (48000.0, 0.5), tone (48000.0), true);
    failures.expect (! running.equalsInput, "the effect changed nothing before the bypass");

    bypass->setValueNotifyingHost (1.0f);
    stream.play (48000.0, 512, 512, tone (48000.0), false); // the switch lands
    const auto bypassed = stream.play (48000.0, 512, seconds (48000.0, 1.5), tone (48000.0), true);

    failures.expect (bypassed.equalsInput, "bypassed audio differs from the input");
    failures.expect (bypassed.noteEventsOut == 0, juce::String (bypassed.noteEventsOut) + " incoming notes passed through the bypass");
    failures.expect (bypassed.controllers.count (20) == 1 && bypassed.controlChangesOut > 20,
                     juce::String (bypassed.controlChangesOut) + " control changes in 1.5 s of bypass, probe 1 "
                         + (bypassed.controllers.count (20) == 1 ? "among them" : "not among them") + ": the field stopped");

    bypass->setValueNotifyingHost (0.0f);
    stream.play (48000.0, 512, 512, tone (48000.0), false);
    const auto resumed = stream.play (48000.0, 512, seconds (48000.0, 0.3), tone (48000.0), true);
    failures.expect (! resumed.equalsInput, "the effect stayed off after the bypass ended");
    failures.expect (resumed.finite, "non-finite output after the bypass");
}

void editorWhileAudioRuns (LoadedPlugin& plugin, Failures& failures)
{
    auto& p = *plugin.instance;
    prepare (p, 48000.0, 512);
    enableEverything (plugin);

    if (! failures.expect (p.hasEditor(), "the host finds no editor"))
        return;

    AudioThread audio (p, 48000.0, 512);

    for (int round = 0; round < 2; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditorIfNeeded());

        if (! failures.expect (editor != nullptr, "the editor did not open"))
            break;

        editor->setVisible (true);
        editor->addToDesktop (0);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (800);

        failures.expect (editor->getWidth() >= 690 && editor->getHeight() >= 450,
                         "editor is " + juce::String (editor->getWidth()) + " x " + juce::String (editor->getHeight()));
        failures.expect (editor->isShowing(), "the editor is not showing");

        editor = nullptr;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    }

    const int before = audio.blocks;
    waitForBlocks (audio, 10);
    audio.stop();

    failures.expect (audio.blocks > before, "audio stopped after the editor closed");
    failures.expect (audio.allFinite, "non-finite output while the editor was open");
}

// The host reads how long the echoes and the filter ring after the input stops, as it
// does before it ends a bounce; nothing of Tendra's rings when its filter, delay,
// reverb and grains are off.
void tail (LoadedPlugin& plugin, Failures& failures)
{
    auto& p = *plugin.instance;
    prepare (p, 48000.0, 512);

    auto expectTail = [&] (double seconds, const juce::String& what)
    {
        const double told = p.getTailLengthSeconds();
        failures.expect (std::abs (told - seconds) <= 1.0 / 48000.0, what + ": the host was told " + juce::String (told) + " s");
    };

    // A fresh instance's filter is on: its ring at full resonance and 80 Hz, a third of
    // a second for a held note.
    setById (plugin, ParamId::filtCutoff, 80.0f);
    setById (plugin, ParamId::filtReso, 1.0f);
    const double ring = p.getTailLengthSeconds();
    failures.expect (ring > 0.35 && ring < 0.45, "the filter at full resonance and 80 Hz: the host was told " + juce::String (ring) + " s");

    setById (plugin, ParamId::filterEnable, 0.0f);
    expectTail (0.0, "filter, delay, reverb and grains off");

    // One echo after half a second, no feedback, no reverb.
    setById (plugin, ParamId::spaceEnable, 1.0f);
    setById (plugin, ParamId::delayTime, 500.0f);
    setById (plugin, ParamId::delayFeedback, 0.0f);
    setById (plugin, ParamId::reverbMix, 0.0f);
    expectTail (0.5, "one echo at 500 ms");

    setById (plugin, ParamId::bypass, 1.0f);
    expectTail (0.0, "bypassed");
}

/** What the host hears from the plug-in besides parameter values. */
struct HostNotifications : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        ++changes;

        if (details.nonParameterStateChanged)
            ++stateChanged; // VST3: the plug-in called setDirty; LV2: it sent state:StateChanged
    }

    std::atomic<int> changes { 0 }, stateChanged { 0 };
};

// While the audio runs at 96 kHz in blocks of 128, the user moves the settings that
// make the tail, each for longer than any timer of the plug-in's would wait. The host
// must hear no "state changed" (VST3 setDirty: the project would count as modified;
// LV2 state:StateChanged, written from the audio thread), and no process call may touch
// the heap: neither Tendra's code nor, reacting to a message, the host's.
void tailChangesQuietly (LoadedPlugin& plugin, Failures& failures)
{
    auto& p = *plugin.instance;
    constexpr double rate = 96000.0;
    constexpr int blockSize = 128;
    prepare (p, rate, blockSize);

    HostNotifications heard;
    p.addListener (&heard);

    struct Step { const char* id; float value; };
    const Step steps[] = {
        { ParamId::spaceEnable, 1.0f },   { ParamId::delayTime, 200.0f }, { ParamId::delayFeedback, 0.7f },
        { ParamId::reverbSize, 0.9f },    { ParamId::filtReso, 1.0f },    { ParamId::filtCutoff, 60.0f },
        { ParamId::grainEnable, 1.0f },   { ParamId::shiftEnable, 1.0f }, { ParamId::spaceEnable, 0.0f },
        { ParamId::filtCutoff, 3000.0f }, { ParamId::filterEnable, 0.0f },
    };

    HeapRecord heap;
    std::set<double> tailsTold;
    {
        AudioThread audio (p, rate, blockSize, &heap, ! plugin.isLv2());
        waitForBlocks (audio, 50);

        for (const auto& step : steps)
        {
            setById (plugin, step.id, step.value);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
            tailsTold.insert (p.getTailLengthSeconds());
        }

        audio.stop();
        failures.expect (audio.allFinite, "non-finite output while the tail changed");
    }

    p.removeListener (&heard);

    // JUCE's LV2 host reads no tail; the VST3 host hears a new one at each step.
    if (! plugin.isLv2())
        failures.expect ((int) tailsTold.size() >= 8, "the tail took only " + juce::String ((int) tailsTold.size()) + " values");

    failures.expect (heard.stateChanged == 0, juce::String (heard.stateChanged.load()) + " \"state changed\" messages while only the tail changed");
    failures.expect (heap.processCalls > 1000, "only " + juce::String (heap.processCalls) + " process calls");
    failures.expect (heap.callsBeyondTheVst3Wrapper == 0,
                     juce::String (heap.callsBeyondTheVst3Wrapper) + " of " + juce::String (heap.processCalls)
                         + " process calls touched the heap, the worst " + juce::String (heap.worst.allocations) + " allocations of "
                         + juce::String ((juce::int64) heap.worst.bytes) + " bytes (largest " + juce::String ((juce::int64) heap.worst.largest)
                         + ") and " + juce::String (heap.worst.frees) + " frees");

    std::cout << heap.processCalls << " process calls, " << heap.callsWithHeapCalls << " with heap calls ("
              << heap.callsBeyondTheVst3Wrapper << " beyond the VST3 wrapper's own); " << heard.changes.load()
              << " other notifications; tails told: " << (int) tailsTold.size() << std::endl;
}

// The host's transport as the format reports it to the plug-in: JUCE's hosting turns it
// into the VST3 process context or the LV2 time position the plug-in reads back.
struct HostTransport : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        const auto sample = songPosition != nullptr ? *songPosition : 0;
        PositionInfo info;
        info.setBpm (120.0);
        info.setTimeSignature (TimeSignature {});
        info.setIsPlaying (songPosition != nullptr);
        info.setTimeInSamples (sample);
        info.setPpqPosition ((double) sample / 24000.0);
        return info;
    }

    const juce::int64* songPosition = nullptr; // playing from the song's start while set
};

// A session as a host runs it: the transport stands still for a while (silence in, notes
// painting the field), then plays a tone with notes; what plays is recorded.
std::vector<float> playAfterAStop (LoadedPlugin& plugin, double stoppedSeconds, int stoppedNote, bool restartOnPlay)
{
    auto& p = *plugin.instance;
    Stream stream (p);
    HostTransport transport;
    p.setPlayHead (&transport);
    prepare (p, 48000.0, 512);
    enableEverything (plugin);
    setById (plugin, ParamId::restartOnPlay, restartOnPlay ? 1.0f : 0.0f);

    stream.fixedNote = stoppedNote;
    stream.play (48000.0, 512, seconds (48000.0, stoppedSeconds), silence(), true);

    std::vector<float> played;
    Stream playing (p);
    playing.recording = &played;
    transport.songPosition = &playing.position;
    playing.play (48000.0, 512, seconds (48000.0, 1.0), tone (48000.0), true);

    p.setPlayHead (nullptr);
    return played;
}

// With "Restart on Play", what plays after the host starts its transport is the same
// whatever happened while it stood still; without it, it is not.
// Controllers learned in the window (here the user's defaults, which a new instance
// starts with) move their parameters through the format: the host sends control changes
// with the audio, as it sends notes, and the parameters move as with its automation.
// What shows it in both formats is the plug-in's own MIDI output: the learned
// controllers set its channel and its resolution. (JUCE's VST3 host keeps no value of
// its own for a change a plug-in reports from its audio thread; JUCE's LV2 host does,
// and shows it.) A controller nobody learned moves nothing.
void midiLearn (LoadedPlugin& plugin, Failures& failures)
{
    const auto config = juce::File::createTempFile ("config");
    const auto settings = config.getChildFile ("Tendra/settings.xml");
    settings.getParentDirectory().createDirectory();
    settings.replaceWithText (R"(<TendraSettings><midiMappings>)"
                              R"(<mapping param="midiOutChan" channel="1" cc="74"/>)"
                              R"(<mapping param="midiOutHighRes" channel="3" cc="81"/>)"
                              R"(</midiMappings></TendraSettings>)");
    const auto* before = std::getenv ("XDG_CONFIG_HOME");
    const juce::String previous = before != nullptr ? before : "";
    setenv ("XDG_CONFIG_HOME", config.getFullPathName().toRawUTF8(), 1);

    juce::String error;
    auto learned = load (plugin.formatName, plugin.location, error);

    if (previous.isEmpty())
        unsetenv ("XDG_CONFIG_HOME");
    else
        setenv ("XDG_CONFIG_HOME", previous.toRawUTF8(), 1);

    config.deleteRecursively();

    if (! failures.expect (learned != nullptr, "cannot load an instance: " + error))
        return;

    auto& p = *learned->instance;
    prepare (p, 48000.0, 512);
    enableEverything (*learned); // MIDI Out on, every source, channel 1, 7-bit
    Stream stream (p);

    const auto sendControllers = [&] (std::initializer_list<std::array<int, 3>> controllers)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        buffer.clear();
        juce::MidiBuffer midi;
        int at = 0;
        for (const auto& c : controllers)
            midi.addEvent (juce::MidiMessage::controllerEvent (c[0], c[1], c[2]), at += 50);
        p.processBlock (buffer, midi);
    };

    const auto lsbs = [] (const Result& r) { return std::count_if (r.controllers.begin(), r.controllers.end(), [] (int c) { return c >= 52; }); };

    const auto plain = stream.play (48000.0, 512, seconds (48000.0, 0.5), tone (48000.0), true);
    failures.expect (plain.channels == std::set<int> { 1 } && lsbs (plain) == 0, "before any control change: not 7-bit on channel 1");

    // Channel 1 + floor (64 * 16 / 128) = 9; 14-bit from 64 up, so every source not at 0
    // goes out again, now with its LSB.
    sendControllers ({ { 1, 74, 64 }, { 3, 81, 100 } });
    const auto moved = stream.play (48000.0, 512, seconds (48000.0, 0.5), tone (48000.0), true);
    failures.expect (moved.channels == std::set<int> { 9 }, "after CC 74 = 64 on channel 1 the output went to channels "
                                                                + juce::String ((int) moved.channels.size()) + ", expected only 9");
    failures.expect (lsbs (moved) > 0, "after CC 81 = 100 on channel 3 no LSB controllers went out");

    if (learned->isLv2())
    {
        auto& channel = *learned->parameters[(size_t) indexOf (ParamId::midiOutChan)];
        auto& highRes = *learned->parameters[(size_t) indexOf (ParamId::midiOutHighRes)];
        failures.expect (channel.getText (channel.getValue(), 64) == "9", "the host shows the channel as " + channel.getText (channel.getValue(), 64));
        failures.expect (highRes.getText (highRes.getValue(), 64) == "On", "the host shows 14-bit as " + highRes.getText (highRes.getValue(), 64));
    }

    // Controllers nobody learned, or learned ones on another channel, move nothing.
    sendControllers ({ { 1, 75, 0 }, { 4, 74, 0 }, { 2, 81, 0 } });
    const auto still = stream.play (48000.0, 512, seconds (48000.0, 0.5), tone (48000.0), true);
    failures.expect (still.channels.empty() || still.channels == std::set<int> { 9 }, "an unlearned controller moved the channel");

    sendControllers ({ { 1, 74, 127 } }); // the last channel, 16
    sendControllers ({ { 3, 81, 0 } });   // back to 7-bit: every source goes out again
    const auto last = stream.play (48000.0, 512, seconds (48000.0, 0.5), tone (48000.0), true);
    failures.expect (last.channels == std::set<int> { 16 } && lsbs (last) == 0, "after CC 74 = 127 and CC 81 = 0: not 7-bit on channel 16");
}

void restartOnPlay (LoadedPlugin& plugin, Failures& failures)
{
    juce::String error;
    auto second = load (plugin.formatName, plugin.location, error);
    auto third = load (plugin.formatName, plugin.location, error);

    if (! failures.expect (second != nullptr && third != nullptr, "cannot load more instances: " + error))
        return;

    const auto first = playAfterAStop (plugin, 0.4, 50, true);
    const auto other = playAfterAStop (*second, 1.3, 83, true);
    failures.expect (first.size() == other.size() && ! first.empty(), "the two runs played different lengths");

    float peak = 0.0f;
    int differing = 0;

    for (size_t i = 0; i < std::min (first.size(), other.size()); ++i)
    {
        peak = std::max (peak, std::abs (first[i]));
        differing += first[i] != other[i] ? 1 : 0;
    }

    failures.expect (peak > 0.01f, "silence after the start (peak " + juce::String (peak) + ")");
    failures.expect (differing == 0, juce::String (differing) + " of " + juce::String ((int) first.size())
                                         + " samples differ between two runs that started playing alike");

    // The same two histories without the switch: the field went on from where it was.
    const auto off = playAfterAStop (*third, 1.3, 83, false);
    int differingOff = 0;

    for (size_t i = 0; i < std::min (first.size(), off.size()); ++i)
        differingOff += first[i] != off[i] ? 1 : 0;

    failures.expect (differingOff > (int) first.size() / 2,
                     "with Restart on Play off, only " + juce::String (differingOff) + " samples differ");
}

void factoryInfo (LoadedPlugin& plugin, Failures& failures)
{
    juce::String vendor, url, error;

    if (! failures.expect (readVst3FactoryInfo (plugin.location, vendor, url, error), error))
        return;

    failures.expect (vendor == "Tendra", "vendor \"" + vendor + "\"");
    failures.expect (url == "https://tendra.dev", "URL \"" + url + "\"");
}
}

const std::vector<Check>& allChecks()
{
    static const std::vector<Check> checks {
        { "description", description },
        { "state-round-trip", stateRoundTrip },
        { "switches-after-load", switchesAfterLoad },
        { "process-44100", [] (LoadedPlugin& p, Failures& f) { processAt (p, f, 44100.0); } },
        { "process-48000", [] (LoadedPlugin& p, Failures& f) { processAt (p, f, 48000.0); } },
        { "process-96000", [] (LoadedPlugin& p, Failures& f) { processAt (p, f, 96000.0); } },
        { "non-finite-input", nonFiniteInput },
        { "midi-in-and-out", midiInAndOut },
        { "parameters-while-processing", parametersWhileProcessing },
        { "rate-change-and-restore", rateChangeAndRestore },
        { "release-and-prepare-again", releaseAndPrepareAgain },
        { "host-bypass", hostBypass },
        { "editor", editorWhileAudioRuns },
        { "factory-info", factoryInfo, "VST3" },
        { "tail", tail, "VST3" }, // JUCE's LV2 host reads no tail
        { "tail-changes-quietly", tailChangesQuietly },
        { "restart-on-play", restartOnPlay },
        { "midi-learn", midiLearn },
    };

    return checks;
}
}
