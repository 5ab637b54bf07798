// Writes the saved states of tests/state/saved-states that this version of Tendra can
// make: the factory presets (as the host stores them and as preset files), random
// patches with drawn paths and snapshots, and damaged states. Files that exist are never
// written again: a saved state is a record of what an earlier Tendra wrote, and the test
// holds every later Tendra to it. Run from the repository root:
//   build/write-saved-states tests/state/saved-states
// then scripts/fingerprints.sh for the new states' fingerprints.

#include "modulation/TendraMod.h"
#include "presets/TendraPresets.h"
#include "presets/UserPresets.h"
#include "state/ParameterIds.h"
#include "support/StateHelpers.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace
{
// Files this run created and files it left alone, printed at the end of main.
int written = 0, kept = 0;

// The folder is made first so a new file has somewhere to go. A file already present is only
// counted, and the bytes an earlier run wrote stay as they are.
void write (const juce::File& file, const juce::MemoryBlock& block)
{
    file.getParentDirectory().createDirectory();

    if (file.existsAsFile())
    {
        ++kept;
        return;
    }

    file.replaceWithData (block.getData(), block.getSize());
    ++written;
}

// Lowercases the name and turns spaces into dashes; other characters are kept as they are.
juce::String slug (const juce::String& name) { return name.toLowerCase().replaceCharacter (' ', '-'); }

// Each block is 512 stereo samples of noise in [-0.1, 0.1) (nextFloat times 0.2 minus 0.1). About
// one block in six starts with a note-on at sample 0, with note 30 to 99 and velocity 20 to 126.
// The caller's Random drives all of it, so a patch's run repeats from its seed.
void run (TendraAudioProcessor& p, int blocks, juce::Random& random)
{
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    for (int b = 0; b < blocks; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (ch, i, random.nextFloat() * 0.2f - 0.1f);

        midi.clear();
        if (random.nextInt (6) == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 30 + random.nextInt (70), (juce::uint8) (20 + random.nextInt (107))), 0);

        p.processBlock (buffer, midi);
    }
}

// A stroke as the field view records one: a wandering line of many close points.
std::vector<ScanPoint> drawnStroke (juce::Random& random)
{
    std::vector<ScanPoint> points;
    float x = random.nextFloat(), y = random.nextFloat();
    // Starting heading in radians, a full turn at most.
    float angle = random.nextFloat() * 6.2831855f;

    // Between 20 and 199 points, each 0.012 from the last.
    for (int n = 20 + random.nextInt (180); --n >= 0;)
    {
        points.push_back ({ x, y });
        // The heading turns by at most 0.3 radians either way per point, so the line wanders
        // without doubling back sharply.
        angle += (random.nextFloat() - 0.5f) * 0.6f;
        // Clamping keeps points in the unit square; a stroke that reaches an edge slides along it.
        x = juce::jlimit (0.0f, 1.0f, x + 0.012f * std::cos (angle));
        y = juce::jlimit (0.0f, 1.0f, y + 0.012f * std::sin (angle));
    }

    return points;
}

void factoryPresets (const juce::File& folder)
{
    const auto& bank = TendraPresets::all();

    for (size_t i = 0; i < bank.size(); ++i)
    {
        // A fresh processor per preset, so no earlier preset's state carries over.
        TendraAudioProcessor p;
        p.applyPreset ((int) i);
        const auto block = StateHelpers::save (p);
        // The file name is index + 1 padded to two digits plus the slug; for example, index 2
        // gives "03-" followed by the slugged name.
        const auto name = juce::String (i + 1).paddedLeft ('0', 2) + "-" + slug (bank[i].name);
        write (folder.getChildFile (name + ".state"), block);
        // The same block is written twice, as a host state and under the user-preset suffix.
        write (folder.getChildFile (name + UserPresets::fileSuffix), block);
    }
}

// Rolls from the randomizer, some with every parameter at a random value instead; drawn
// strokes on some scans; every sixteenth with one or both snapshots captured from a
// field that ran a while (every other one of those a field just seeded, as right after
// a re-seed), with the morph on in some. A snapshot is 65 KB of text or more, so there
// are few of them.
void randomPatches (const juce::File& folder, int count)
{
    for (int n = 0; n < count; ++n)
    {
        // Seed 1000 + n makes the random choices for patch n repeat on every run.
        juce::Random random (1000 + n);
        TendraAudioProcessor p;
        // 48 kHz with 512-sample blocks, matching the buffers run() builds.
        p.setRateAndBufferSizeDetails (48000.0, 512);
        p.prepareToPlay (48000.0, 512);

        // For n = 3, 7, 11 and so on, every parameter gets a random normalized value, except
        // bypass, which changes only when nextInt (10) is 0.
        if (n % 4 == 3)
        {
            for (auto* parameter : p.getParameters())
                if (parameter != p.apvts.getParameter (ParamId::bypass) || random.nextInt (10) == 0)
                    parameter->setValueNotifyingHost (random.nextFloat());
        }
        else
        {
            p.randomizePatch (random.nextBool(), random.nextBool(), random.nextBool(), random.nextBool(), random);
            p.reseed.withdraw(); // the roll's re-seed is unpredictable; the snapshots below are not
            // Mix from 0.3 to 1.0 and rain from 0 to 0.6.
            p.setParam (ParamId::mix, 0.3f + 0.7f * random.nextFloat());
            p.setParam (ParamId::rain, random.nextFloat() * 0.6f);
        }

        for (int scan = 0; scan < TendraMod::numScans; ++scan)
            if (random.nextInt (3) == 0)
                p.setScanPath (scan, drawnStroke (random));

        juce::String kind = "roll";

        // Applies to n = 5, 21, 37 and so on. Those with n % 32 == 5 (5, 37, ...) run only 4
        // blocks before each capture. The rest run 200 to 599 blocks before slot 0 is captured,
        // then 100 to 399 more.
        if (n % 16 == 5)
        {
            const bool early = n % 32 == 5;
            const bool both = random.nextBool();
            p.field.seed (random.nextInt (100000));
            run (p, early ? 4 : 200 + random.nextInt (400), random);
            // A capture is only requested here and taken up by a later processBlock, so a run
            // follows every request.
            p.snapshots.requestCapture (0);
            run (p, early ? 4 : 100 + random.nextInt (300), random);

            if (both)
                p.snapshots.requestCapture (1);

            // One block more, so the slot 1 request is taken up before the state is saved.
            run (p, 1, random);
            p.setParam (ParamId::morphEnable, random.nextBool() ? 1.0f : 0.0f);
            p.setParam (ParamId::morph, random.nextFloat());
            kind = both ? "snapshots" : "snapshot";
        }

        // For example, n = 4 gives "005-roll.state", and n = 5 gives "006-snapshot.state" or
        // "006-snapshots.state".
        write (folder.getChildFile (juce::String (n + 1).paddedLeft ('0', 3) + "-" + kind + ".state"), StateHelpers::save (p));
    }
}

// Damaged states, each made from a good one.
void damagedStates (const juce::File& folder)
{
    // A preset with a path of its own; the snapshot's damage needs one captured.
    TendraAudioProcessor p;
    p.applyPreset (1);
    p.setScanPathFromString (2, "0.2,0.2;0.7,0.4;0.4,0.8");
    // good holds no snapshot; withSnapshot adds a constant capture in slot 0. data and size refer
    // to good only.
    const auto good = StateHelpers::save (p);
    const auto goodXml = StateHelpers::toXml (good);
    StateHelpers::captureConstant (p, 0, 0.8f, 0.15f);
    const auto withSnapshot = StateHelpers::save (p);
    const auto withSnapshotXml = StateHelpers::toXml (withSnapshot);
    const char* data = (const char*) good.getData();
    const auto size = good.getSize();

    auto bytes = [] (const char* from, size_t n) { return juce::MemoryBlock (from, n); };
    auto edited = [&] (const std::function<void (juce::XmlElement&)>& edit, bool snapshot = false)
    {
        auto xml = std::make_unique<juce::XmlElement> (snapshot ? *withSnapshotXml : *goodXml);
        edit (*xml);
        return StateHelpers::toBlock (*xml);
    };
    auto withLength = [&] (juce::int32 length)
    {
        juce::MemoryBlock block (good);
        // Overwrites bytes 4 to 7, the length field after the 4-byte magic, in the machine's byte
        // order.
        block.copyFrom (&length, 4, sizeof (length));
        return block;
    };
    auto param = [] (juce::XmlElement& xml, const juce::String& id) { return xml.getChildByAttribute ("id", id); };

    // A block of zero bytes.
    write (folder.getChildFile ("empty.state"), {});
    // The 8-byte header alone, with no text.
    write (folder.getChildFile ("magic-only.state"), bytes (data, 8));
    write (folder.getChildFile ("cut-in-half.state"), bytes (data, size / 2));
    write (folder.getChildFile ("cut-inside-the-snapshot.state"),
           bytes ((const char*) withSnapshot.getData(), withSnapshot.getSize() / 2));
    write (folder.getChildFile ("cut-before-the-end.state"), bytes (data, size - 40));
    // Only the first byte of the magic changes; length and text stay intact.
    write (folder.getChildFile ("wrong-magic.state"), [&] { juce::MemoryBlock b (good); b[0] = 'X'; return b; }());
    write (folder.getChildFile ("length-zero.state"), withLength (0));
    write (folder.getChildFile ("length-negative.state"), withLength (-5));
    // A length three times the whole block.
    write (folder.getChildFile ("length-beyond-the-data.state"), withLength ((juce::int32) size * 3));
    // Skips the 8-byte header and drops the last byte, leaving the bare text.
    write (folder.getChildFile ("plain-xml-without-wrapper.state"), bytes (data + 8, size - 9));
    // 4096 zero bytes.
    write (folder.getChildFile ("zeros.state"), juce::MemoryBlock (4096, true));

    {
        // A fixed seed, so the noise and the flipped positions repeat on every run.
        juce::Random random (77);
        juce::MemoryBlock noise (3000);
        random.fillBitsRandomly (noise.getData(), noise.getSize());
        write (folder.getChildFile ("random-bytes.state"), noise);

        // Bytes flipped inside the text: some leave readable XML, most do not.
        for (int k = 0; k < 6; ++k)
        {
            juce::MemoryBlock flipped (good);
            for (int f = 0; f < 1 + k; ++f)
                flipped[(size_t) (8 + random.nextInt ((int) size - 10))] ^= (char) (1 << random.nextInt (7));
            write (folder.getChildFile ("flipped-bits-" + juce::String (k + 1) + ".state"), flipped);
        }
    }

    write (folder.getChildFile ("values-not-numbers.state"), edited ([&] (juce::XmlElement& xml)
    {
        // Each entry is not a finite number, or not a number at all.
        param (xml, ParamId::filtCutoff)->setAttribute ("value", "nan");
        param (xml, ParamId::reverbMix)->setAttribute ("value", "inf");
        param (xml, ParamId::feed)->setAttribute ("value", "-1e39");
        param (xml, ParamId::outputGain)->setAttribute ("value", "loud");
        param (xml, ParamId::delayTime)->setAttribute ("value", "1e999999");
    }));
    write (folder.getChildFile ("values-out-of-range.state"), edited ([&] (juce::XmlElement& xml)
    {
        // Each value lies outside the range its parameter allows.
        param (xml, ParamId::flow)->setAttribute ("value", "7");
        param (xml, ParamId::mix)->setAttribute ("value", "-3");
        param (xml, ParamId::probeTarget (0))->setAttribute ("value", "99");
        param (xml, ParamId::midiOutChan)->setAttribute ("value", "0");
    }));
    write (folder.getChildFile ("half-the-parameters-missing.state"), edited ([&] (juce::XmlElement& xml)
    {
        // Counts down so that removing an element does not shift the indexes still to visit. Only
        // PARAM children at even indexes go.
        for (int i = xml.getNumChildElements(); --i >= 0;)
            if (i % 2 == 0 && xml.getChildElement (i)->hasTagName ("PARAM"))
                xml.removeChildElement (xml.getChildElement (i), true);
    }));
    write (folder.getChildFile ("unknown-and-repeated-parameters.state"), edited ([&] (juce::XmlElement& xml)
    {
        // filtCutoff is added twice more, so it appears three times alongside an id no parameter
        // has.
        for (auto* id : { "noSuchParameter", ParamId::filtCutoff, ParamId::filtCutoff })
        {
            auto* extra = xml.createNewChildElement ("PARAM");
            extra->setAttribute ("id", id);
            extra->setAttribute ("value", "123");
        }
    }));
    write (folder.getChildFile ("foreign-root-and-children.state"), edited ([&] (juce::XmlElement& xml)
    {
        // Renames the root and adds a child of a kind the state never holds.
        xml.setTagName ("SomethingElse");
        xml.createNewChildElement ("unexpected")->setAttribute ("x", "1");
    }));
    write (folder.getChildFile ("scan-paths-garbled.state"), edited ([&] (juce::XmlElement& xml)
    {
        auto* paths = xml.getChildByName ("scanPaths");
        // s0 mixes good points with text, NaN and an out-of-range coordinate; s1 is separators
        // only; s2 is removed.
        paths->setAttribute ("s0", "0.1,0.1;x;0.5,nan;0.9,0.9;1e40,0.2");
        paths->setAttribute ("s1", ";;;,,,;");
        paths->removeAttribute ("s2");
    }));
    write (folder.getChildFile ("snapshot-arrays-unequal.state"), edited ([&] (juce::XmlElement& xml)
    {
        auto* morph = xml.getChildByName ("morph");
        // Built from withSnapshot. Dropping 8 characters from v0 makes slot 0's two arrays differ
        // in length.
        morph->setAttribute ("v0", morph->getStringAttribute ("v0").dropLastCharacters (8));
    }, true));
    write (folder.getChildFile ("snapshot-not-base64.state"), edited ([&] (juce::XmlElement& xml)
    {
        xml.getChildByName ("morph")->setAttribute ("u0", "!!!! this is not base64 ????");
    }, true));
    write (folder.getChildFile ("snapshot-values-out-of-range.state"), edited ([&] (juce::XmlElement& xml)
    {
        std::vector<float> wild ((size_t) ReactionDiffusion::numCells);
        for (size_t i = 0; i < wild.size(); ++i)
            wild[i] = i % 3 == 0 ? NAN : i % 3 == 1 ? 1e30f : -4.0f;
        xml.getChildByName ("morph")->setAttribute ("u1", FloatArrayText::encode (wild));
        xml.getChildByName ("morph")->setAttribute ("v1", FloatArrayText::encode (wild));
    }, true));
    write (folder.getChildFile ("no-paths-no-snapshots.state"), edited ([&] (juce::XmlElement& xml)
    {
        // Removes both optional sections, leaving only the parameters.
        xml.removeChildElement (xml.getChildByName ("scanPaths"), true);
        xml.removeChildElement (xml.getChildByName ("morph"), true);
    }));
}
}

int main (int argc, char** argv)
{
    // Takes exactly one argument, the folder, resolved against the working directory; otherwise
    // exits with 2.
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <saved-states folder>\n", argv[0]);
        return 2;
    }

    // Keeps the framework's message and GUI systems set up for as long as the processors are made.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::ScopedNoDenormals noDenormals;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    // Folders are filled in this order; each write skips files already present.
    factoryPresets (folder.getChildFile ("factory"));
    randomPatches (folder.getChildFile ("random"), 240);
    damagedStates (folder.getChildFile ("damaged"));

    std::printf ("%d states written, %d already there\n", written, kept);
    return 0;
}
