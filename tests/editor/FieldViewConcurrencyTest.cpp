#include <gtest/gtest.h>

#include "editor/FieldView.h"
#include "support/SimulatedMouse.h"
#include "support/StateHelpers.h"
#include "processor/PluginProcessor.h"
#include "state/ParameterIds.h"

#include <atomic>
#include <thread>

namespace
{
using Paths = TendraAudioProcessor::ScanPathSet;

// Saved states with three paths each, of many lengths, and the paths each loads to.
struct States
{
    States()
    {
        TendraAudioProcessor source, reader;

        for (int s = 0; s < 8; ++s)
        {
            for (int k = 0; k < 3; ++k)
            {
                std::vector<ScanPoint> path;
                const int n = (s + k) % 5 == 0 ? 0 : 2 + (37 * (s + 1) * (k + 1)) % 180;
                for (int j = 0; j < n; ++j)
                    path.push_back ({ 0.1f * (float) (s + 1), (float) j / (float) n });
                source.setScanPath (k, path);
            }

            blocks.push_back (StateHelpers::save (source));
            StateHelpers::load (reader, blocks.back());
            paths.push_back (reader.getScanPaths());
        }
    }

    std::vector<juce::MemoryBlock> blocks;
    std::vector<Paths> paths;
};
}

// The host may load a state on its own thread while the editor paints and the user
// draws. Every copy of the paths must be whole: scans 2 and 3 from one loaded state,
// scan 1 from that state or the user's stroke. Run under ThreadSanitizer too.
TEST (ScanPathCrossing, PaintsStrokesAndCopiesWhileAnotherThreadLoadsStates)
{
    const States states;
    TendraAudioProcessor p;
    StateHelpers::load (p, states.blocks[0]);

    FieldView view (p);
    view.setBounds (0, 0, 584, 396);
    view.armScan (0);
    SimulatedMouse mouse (view);
    juce::Image canvas (juce::Image::ARGB, 584, 396, true);

    std::atomic<bool> loaderDone { false };
    std::thread loader ([&]
    {
        for (int i = 0; i < 160; ++i)
            StateHelpers::load (p, states.blocks[(size_t) (i * 5 % 8)]);
        loaderDone = true;
    });

    std::vector<ScanPoint> stroke;
    int frames = 0, wholeCopies = 0;

    while (! loaderDone.load() || frames < 20)
    {
        view.timerCallback();
        {
            juce::Graphics g (canvas);
            view.paintEntireComponent (g, false);
        }

        if (frames % 3 == 0)
        {
            mouse.stroke ({ { 50.0f, 50.0f }, { 150.0f, 80.0f }, { 250.0f, 60.0f } });
            stroke = view.getStroke();
        }

        const auto copy = p.getScanPaths();
        bool whole = false;

        for (const auto& loaded : states.paths)
            whole = whole || (copy[1] == loaded[1] && copy[2] == loaded[2] && (copy[0] == loaded[0] || copy[0] == stroke));

        EXPECT_TRUE (whole) << "frame " << frames;
        wholeCopies += whole ? 1 : 0;
        ++frames;
    }

    loader.join();
    EXPECT_EQ (wholeCopies, frames);
    EXPECT_GE (frames, 20);
}

// A hand paints strokes on the message thread while the audio thread runs blocks: every
// spot the view queued lands in the field exactly once, and nothing races. (Each stroke
// waits for the last to land, so the ring never fills and drops one.) Run under
// ThreadSanitizer too.
TEST (PaintingConcurrency, StrokesPaintedWhileBlocksRunEachLandOnce)
{
    TendraAudioProcessor p;
    p.setParam (ParamId::rain, 0.0f);
    p.setParam (ParamId::reactEnable, 0.0f);
    p.prepareToPlay (48000.0, 64);

    FieldView view (p);
    view.setBounds (0, 0, 584, 396);
    SimulatedMouse mouse (view);
    const auto rightButton = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

    auto paintStroke = [&] (int stroke)
    {
        const float y = 20.0f + 8.0f * (float) stroke;
        mouse.down ({ 20.0f, y }, rightButton);
        for (int step = 1; step <= 20; ++step)
            mouse.drag ({ 20.0f + 27.0f * (float) step, y });
        mouse.up ({ 560.0f, y });
    };

    // How many spots one stroke queues, before the audio thread runs.
    paintStroke (0);
    const int perStroke = p.paintedSpots.waiting();
    p.paintedSpots.takeAll ([] (PaintedSpots::Spot) {});
    ASSERT_GT (perStroke, 20);

    std::atomic<bool> painting { true };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;

        while (painting.load())
        {
            buffer.clear();
            p.processBlock (buffer, midi);
        }
    });

    for (int stroke = 0; stroke < 40; ++stroke)
    {
        paintStroke (stroke);
        while (p.paintedSpots.waiting() > 0)
            juce::Thread::yield();
    }

    painting = false;
    audio.join();

    EXPECT_EQ (p.injectCount.load(), 40 * perStroke);
}
