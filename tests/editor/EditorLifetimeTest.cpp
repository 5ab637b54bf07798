#include <gtest/gtest.h>

#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "support/EditorDriver.h"
#include "support/StateHelpers.h"
#include "modulation/TendraMod.h"
#include "state/ParameterIds.h"

#include <atomic>
#include <thread>

// A host may open and close the window any number of times while audio runs and while
// it loads states on a thread of its own. The editor owns nothing of the processor's:
// closing it must leave no listener, timer or pending update behind (the leak detector
// reports leaks in debug builds; every build must neither crash nor hang).
TEST (EditorLifetime, OpensAndClosesWhileAudioRunsAndAnotherThreadLoadsStates)
{
    TendraAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);

    // Two states that differ where the window shows it: sync swaps, toggles, selectors.
    processor.setParam (ParamId::delaySync, 1.0f);
    processor.setParam (ParamId::scanSync (0), 1.0f);
    processor.setParam (ParamId::probeTarget (1), TendraMod::grainSize);
    const auto synced = StateHelpers::save (processor);
    processor.setParam (ParamId::delaySync, 0.0f);
    processor.setParam (ParamId::scanSync (0), 0.0f);
    processor.setParam (ParamId::reactEnable, 0.0f);
    const auto free = StateHelpers::save (processor);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 }, loads { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        while (! stop.load())
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
            blocks.fetch_add (1);
        }
    });

    std::thread loader ([&]
    {
        for (int i = 0; ! stop.load(); ++i)
        {
            StateHelpers::load (processor, i % 2 == 0 ? synced : free);
            loads.fetch_add (1);
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    juce::Image canvas (juce::Image::ARGB, 920, 600, true);

    for (int round = 0; round < 40; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (processor.getActiveEditor(), editor.get());

        auto& content = dynamic_cast<TendraAudioProcessorEditor&> (*editor).getContent();
        content.setTab (round % 5);
        EditorDriver::pumpFor (round % 8 == 0 ? 80 : 5); // now and then long enough for the 66 ms tick
        content.timerCallback();

        juce::Graphics g (canvas);
        editor->paintEntireComponent (g, false);

        // As a plug-in wrapper closes a window: the processor forgets it, then it goes.
        processor.editorBeingDeleted (editor.get());
        EXPECT_EQ (processor.getActiveEditor(), nullptr);
        editor.reset();
        EditorDriver::pumpFor (2); // updates queued for the closed window find nothing to touch
    }

    stop = true;
    audio.join();
    loader.join();

    EXPECT_GT (blocks.load(), 0);
    EXPECT_GT (loads.load(), 0);
}
