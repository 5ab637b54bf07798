#include <gtest/gtest.h>

#include "editor/FieldView.h"
#include "support/SimulatedMouse.h"
#include "support/StateHelpers.h"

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
