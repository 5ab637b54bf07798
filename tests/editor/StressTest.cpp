#include <gtest/gtest.h>

#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "support/EditorDriver.h"
#include "support/FullPatch.h"
#include "support/StateHelpers.h"

#include <atomic>
#include <cmath>
#include <thread>

// Everything a host and a user can do at once, for several seconds, against one live
// processor: an audio thread runs blocks of changing sizes with notes; the host's own
// thread saves and loads states; the message thread opens and closes the window, runs
// its timers (field view, panel, meter) and paints it, applies presets, rolls patches,
// draws and clears scan paths and asks for captures and clears. Run under
// ThreadSanitizer in CI; in every build nothing may crash, hang or go non-finite.
TEST (Stress, AudioStateAndEditorThreadsAtOnce)
{
    TendraAudioProcessor p;
    p.setRateAndBufferSizeDetails (48000.0, 512);
    p.prepareToPlay (48000.0, 512);
    FullPatch::everything (p);
    const auto start = StateHelpers::save (p);

    std::atomic<bool> stop { false }, finite { true };
    std::atomic<int> blocks { 0 }, saves { 0 }, loads { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 2048);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        juce::Random random (1);
        const int sizes[] = { 1, 64, 512, 333, 2048 };

        for (int n = 0; ! stop.load(); ++n)
        {
            const int size = sizes[n % 5];
            buffer.setSize (2, size, false, false, true);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < size; ++i)
                    buffer.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);

            midi.clear();
            if (n % 7 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 30 + n % 70, (juce::uint8) 100), 0);

            p.processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < size; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        finite = false;

            blocks.fetch_add (1);
        }
    });

    std::thread host ([&]
    {
        for (int n = 0; ! stop.load(); ++n)
        {
            if (n % 3 == 0)
            {
                StateHelpers::load (p, start);
                loads.fetch_add (1);
            }
            else
            {
                const auto saved = StateHelpers::save (p);
                StateHelpers::load (p, saved);
                saves.fetch_add (1);
                loads.fetch_add (1);
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    juce::Image canvas (juce::Image::ARGB, 920, 600, true);
    juce::Random random (2);
    const auto end = juce::Time::getMillisecondCounter() + 4000;
    int rounds = 0;

    // Four seconds, but never fewer than four rounds: under a sanitizer one round of
    // editor paints can take seconds.
    while (juce::Time::getMillisecondCounter() < end || rounds < 4)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        auto& content = dynamic_cast<TendraAudioProcessorEditor&> (*editor).getContent();

        for (int step = 0; step < 6; ++step)
        {
            switch ((rounds + step) % 6)
            {
                case 0: p.applyPreset (random.nextInt (8)); break;
                case 1: p.randomizePatch (random.nextBool(), random.nextBool(), random.nextBool(), random.nextBool(), random); break;
                case 2: p.setScanPathFromString (random.nextInt (3), "0.1,0.1;0.9,0.4;0.5,0.95;0.2,0.5"); break;
                case 3: p.clearScanPath (random.nextInt (3)); break;
                case 4: p.snapshots.requestCapture (random.nextInt (2)); break;
                default: p.snapshots.requestClear (random.nextInt (2)); break;
            }

            content.setTab (random.nextInt (5));
            EditorDriver::pumpFor (40); // the field view's, the meter's and now and then the panel's timer

            juce::Graphics g (canvas);
            editor->paintEntireComponent (g, false);
        }

        p.editorBeingDeleted (editor.get());
        editor.reset();
        ++rounds;
    }

    stop = true;
    audio.join();
    host.join();
    EditorDriver::pumpFor (5);

    EXPECT_TRUE (finite.load());
    EXPECT_GT (blocks.load(), 100);
    EXPECT_GT (loads.load(), 10);
    EXPECT_GT (saves.load(), 5);
}
