// Writes the seed corpus of the state reader: states saved by real processors, each
// exercising a different part of the document. Run from the repository root:
//   build-fuzz/WriteStateCorpus fuzz/corpus/state

#include "support/StateHelpers.h"
#include "modulation/TendraMod.h"
#include "state/ParameterIds.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

using namespace StateHelpers;

namespace
{
// Replaces any file of that name, so running again overwrites the corpus.
void write (const juce::File& folder, const char* name, const juce::MemoryBlock& block)
{
    folder.getChildFile (name).replaceWithData (block.getData(), block.getSize());
}

// Seeds and steps the field directly with flush-to-zero on; different seeds give the two snapshots
// different fields.
void evolve (TendraAudioProcessor& p, int seed, int steps)
{
    juce::ScopedNoDenormals noDenormals;
    p.field.seed (seed);
    for (int i = 0; i < steps; ++i)
        p.field.step();
}
}

int main (int argc, char** argv)
{
    // Needs exactly one argument, the corpus folder; otherwise prints usage and exits with 2.
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    // A relative argument resolves against the working directory, hence running from the
    // repository root; the folder is made if missing.
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    folder.createDirectory();

    {
        TendraAudioProcessor p;
        write (folder, "fresh.state", save (p));
    }

    {
        TendraAudioProcessor p;
        p.setParam (ParamId::feed, 0.039f);
        p.setParam (ParamId::kill, 0.058f);
        p.setParam (ParamId::scanSync (1), 1.0f);
        p.setParam (ParamId::proxPair, TendraMod::proximityS1S3);
        p.setParam (ParamId::proxTarget, TendraMod::morph);
        p.setScanPathFromString (0, "0.1000,0.2000;0.8000,0.3000;0.5000,0.9000");
        p.setScanPathFromString (1, "0.5000,0.5000;0.5100,0.9000");
        // The third path has coordinates outside 0 to 1, so the corpus holds out-of-range points.
        p.setScanPathFromString (2, "-0.2500,1.5000;0.0000,0.0000");
        write (folder, "paths.state", save (p));
    }

    {
        // Both snapshots with the morph on and a source routed to it.
        TendraAudioProcessor p;
        p.setParam (ParamId::morphEnable, 1.0f);
        p.setParam (ParamId::morph, 0.3f);
        p.setParam (ParamId::probeTarget (0), TendraMod::morph);
        p.setParam (ParamId::probeDepth (0), 0.6f);
        evolve (p, 3, 300);
        // Each capture is requested and taken before the field evolves further, so slot 0 holds
        // the seed-3 field and slot 1 the seed-8 one.
        p.snapshots.requestCapture (0);
        takeRequests (p);
        evolve (p, 8, 300);
        p.snapshots.requestCapture (1);
        takeRequests (p);
        write (folder, "both-snapshots.state", save (p));
    }

    {
        // A foreign root tag, an unknown parameter, a missing one, a comment.
        TendraAudioProcessor p;
        // The saved block is turned into XML so it can be edited, then written back with toBlock.
        auto xml = toXml (save (p));
        xml->setTagName ("OtherState");
        // Drops the filtCutoff PARAM element so one parameter is missing.
        xml->removeChildElement (xml->getChildByAttribute ("id", ParamId::filtCutoff), true);
        auto* stray = xml->createNewChildElement ("PARAM");
        stray->setAttribute ("id", "noSuchParameter");
        stray->setAttribute ("value", "0.5");
        // The middle point of s1 cannot be read as a pair.
        xml->getChildByName ("scanPaths")->setAttribute ("s1", "0.3,0.3;bad;0.6,0.6");
        write (folder, "foreign-root.state", toBlock (*xml));
    }

    {
        // Snapshot arrays that cannot be installed: unequal, short, odd byte counts.
        TendraAudioProcessor p;
        auto xml = toXml (save (p));
        auto* morph = xml->getChildByName ("morph");
        // u0 holds three floats and v0 two, so the pair has unequal lengths.
        morph->setAttribute ("u0", FloatArrayText::encode ({ 0.5f, 0.25f, 0.125f }));
        morph->setAttribute ("v0", FloatArrayText::encode ({ 0.5f, 0.25f }));
        // These attributes are raw text, not made by encode.
        morph->setAttribute ("u1", "AAAAAAA=");
        morph->setAttribute ("v1", "AACAPw==");
        write (folder, "odd-arrays.state", toBlock (*xml));
    }

    {
        // Learned controllers of every kind of parameter, MIDI Out on beside them.
        TendraAudioProcessor p;
        p.setParam (ParamId::midiOutEnable, 1.0f);
        p.midiMappings.bind (ParamIndex::filtCutoff, { 1, 74 });
        p.midiMappings.bind (ParamIndex::morph, { 16, 127 });
        p.midiMappings.bind (ParamIndex::grainEnable, { 2, 64 });
        p.midiMappings.bind (ParamIndex::probeTarget (3), { 10, 0 });
        p.midiMappings.bind (ParamIndex::midiOutChan, { 3, 3 });
        p.midiMappings.bind (ParamIndex::bypass, { 1, 1 });
        write (folder, "midi-mappings.state", save (p));
    }

    {
        // Mapping entries a reader must skip, beside good ones and duplicates.
        TendraAudioProcessor p;
        p.midiMappings.bind (ParamIndex::filtReso, { 2, 71 });
        auto xml = toXml (save (p));
        auto* mappings = xml->getChildByName ("midiMappings");
        // Beside the good filtReso binding: channel 0, channel 17 with controller 128, an unknown
        // parameter, a non-integer channel with negative controller, a nested mapping, feed on
        // channel 2 controller 71 (the filtReso controller again), and a PARAM element out of
        // place.
        for (const char* entry : { R"(<mapping param="filtCutoff" channel="0" cc="74"/>)",
                                   R"(<mapping param="filtCutoff" channel="17" cc="128"/>)",
                                   R"(<mapping param="nothing" channel="1" cc="1"/>)",
                                   R"(<mapping param="mix" channel="1e3" cc="-1"/>)",
                                   R"(<mapping param="mix" channel="5" cc="5"><mapping param="feed" channel="1" cc="2"/></mapping>)",
                                   R"(<mapping param="feed" channel="2" cc="71"/>)",
                                   R"(<PARAM id="feed" value="0.02"/>)" })
            mappings->addChildElement (juce::XmlDocument::parse (entry).release());
        write (folder, "damaged-mappings.state", toBlock (*xml));
    }

    return 0;
}
