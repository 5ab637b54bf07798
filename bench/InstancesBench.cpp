#include <benchmark/benchmark.h>

#include "editor/PluginEditor.h"
#include "support/ManyInstances.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <thread>

// Thirty-two instances in one process, each with a patch of its own and its window
// closed, processing 48 kHz blocks of 256 in turn (support/ManyInstances.h), as a big
// session runs them. Reported: the share of one core all 32 take, the processing time
// of one instance for each second of audio, and the resident memory each adds. With a
// display (scripts/instances.sh runs these under Xvfb), the same 32 play in real time
// while four of them show their windows: the message thread's busy time per second.

namespace
{
constexpr int numInstances = 32;
constexpr int blockSize = 256;
constexpr double sampleRate = 48000.0;
constexpr double blockSeconds = blockSize / sampleRate;

double residentMegabytes()
{
    std::ifstream statm ("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return (double) resident * (double) sysconf (_SC_PAGESIZE) / (1024.0 * 1024.0);
}

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

struct Session
{
    std::vector<std::unique_ptr<TendraAudioProcessor>> instances;
    juce::AudioBuffer<float> buffer { 2, blockSize };
    juce::MidiBuffer midi;
    int block = 0;
    double firstInstanceMegabytes = 0.0, otherInstancesMegabytes = 0.0;

    // Each instance is built, prepared and played for a second before the next one, so
    // that what it holds is resident when its memory is counted.
    Session()
    {
        double before = residentMegabytes();

        for (int i = 0; i < numInstances; ++i)
        {
            instances.push_back (std::make_unique<TendraAudioProcessor>());
            ManyInstances::setUp (*instances.back(), i, blockSize);

            for (int b = 0; b < (int) (1.0 / blockSeconds); ++b)
                ManyInstances::playBlock (*instances.back(), i, b, buffer, midi);

            if (i == 0)
            {
                firstInstanceMegabytes = residentMegabytes() - before;
                before = residentMegabytes();
            }
        }

        otherInstancesMegabytes = (residentMegabytes() - before) / (numInstances - 1);
    }

    void playRound()
    {
        for (int i = 0; i < numInstances; ++i)
            ManyInstances::playBlock (*instances[(size_t) i], i, block, buffer, midi);
        ++block;
    }
};

void BM_ThirtyTwoInstancesInTurn (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Session session;
    const auto start = std::chrono::steady_clock::now();

    for (auto _ : state)
        session.playRound();

    const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    const double audioSeconds = (double) state.iterations() * blockSeconds;
    state.counters["share_of_one_core"] = seconds / audioSeconds;
    state.counters["ms_per_instance_per_audio_second"] = 1000.0 * seconds / audioSeconds / numInstances;
    state.counters["first_instance_MB"] = session.firstInstanceMegabytes;
    state.counters["MB_per_further_instance"] = session.otherInstancesMegabytes;
}
// Ten seconds of audio for each instance, in one run: memory is counted as the session is
// built, which a second run in the same process would partly find already there.
BENCHMARK (BM_ThirtyTwoInstancesInTurn)->Iterations (1875)->Unit (benchmark::kMillisecond);

// The same session in real time on an audio thread of its own, while the message thread
// runs the windows of the first `windows` instances (none, or four) for ten seconds.
// Reported: the message thread's processor time per second of wall time, and how late
// the audio thread fell (its worst round against the 5.3 ms a block lasts).
void BM_MessageThreadWithWindowsOpen (benchmark::State& state)
{
    if (juce::String (std::getenv ("DISPLAY")).isEmpty())
    {
        state.SkipWithError ("needs a display: scripts/instances.sh runs it under Xvfb");
        return;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    Session session;
    const int windows = (int) state.range (0);
    std::vector<std::unique_ptr<juce::DocumentWindow>> open;

    for (int i = 0; i < windows; ++i)
    {
        auto window = std::make_unique<juce::DocumentWindow> ("Tendra " + juce::String (i + 1), juce::Colours::black,
                                                              juce::DocumentWindow::allButtons);
        window->setUsingNativeTitleBar (true);
        window->setContentOwned (session.instances[(size_t) i]->createEditorIfNeeded(), true);
        window->setTopLeftPosition (40 + 60 * i, 40 + 40 * i);
        window->setVisible (true);
        open.push_back (std::move (window));
    }

    std::atomic<bool> playing { true };
    double worstRound = 0.0;

    for (auto _ : state)
    {
        std::thread audio ([&]
        {
            auto next = std::chrono::steady_clock::now();
            while (playing.load())
            {
                const auto start = std::chrono::steady_clock::now();
                session.playRound();
                worstRound = std::max (worstRound, std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
                next += std::chrono::microseconds ((int) (blockSeconds * 1e6));
                std::this_thread::sleep_until (next);
            }
        });

        const double cpuBefore = threadCpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        juce::Timer::callAfterDelay (10000, [] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
        juce::MessageManager::getInstance()->runDispatchLoop();
        const double cpu = threadCpuSeconds() - cpuBefore;
        const double wall = std::chrono::duration<double> (std::chrono::steady_clock::now() - wallBefore).count();

        playing = false;
        audio.join();
        state.counters["message_thread_ms_per_second"] = 1000.0 * cpu / wall;
        state.counters["worst_round_ms"] = 1000.0 * worstRound;
    }

    open.clear();
}
BENCHMARK (BM_MessageThreadWithWindowsOpen)->Arg (0)->Arg (4)->Iterations (1)->Unit (benchmark::kSecond);
}
