#include <gtest/gtest.h>

#include "support/FullPatch.h"
#include "support/ProcessorHarness.h"
#include "support/StateHelpers.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

// An hour of audio at 48 kHz in simulated time: the host automates random parameters
// every block, notes arrive at random, the patch is rolled every few seconds and the
// state goes out and back in every minute. Nothing may go non-finite, nothing may grow.
// TENDRA_SOAK_SECONDS shortens the run (the sanitizer builds use it).

namespace
{
// A sanitizer's allocator keeps freed memory in quarantine, so resident memory grows
// there whatever the code does; LeakSanitizer watches for leaks in those builds instead.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool memoryIsMeaningful = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool memoryIsMeaningful = false;
#else
constexpr bool memoryIsMeaningful = true;
#endif
#else
constexpr bool memoryIsMeaningful = true;
#endif

double soakSeconds()
{
    if (const char* text = std::getenv ("TENDRA_SOAK_SECONDS"))
        return std::max (1.0, std::atof (text));
    return 3600.0;
}

long residentKilobytes()
{
    std::ifstream status ("/proc/self/status");
    std::string line;
    while (std::getline (status, line))
        if (line.rfind ("VmRSS:", 0) == 0)
            return std::atol (line.c_str() + 6);
    return 0;
}

// The sizes of every container the processor exposes; none may change in a run.
std::vector<size_t> containerSizes (const TendraAudioProcessor& p)
{
    std::vector<float> shown;
    p.fieldDisplay.copyTo (shown);
    std::vector<size_t> sizes { p.field.u.size(), p.field.v.size(), shown.size() };
    for (int s = 0; s < 2; ++s)
        sizes.insert (sizes.end(), { p.field.snapU[(size_t) s].size(), p.field.snapV[(size_t) s].size() });
    return sizes;
}

bool fieldFinite (const TendraAudioProcessor& p)
{
    for (size_t i = 0; i < p.field.v.size(); ++i)
        if (! std::isfinite (p.field.u[i]) || ! std::isfinite (p.field.v[i]))
            return false;
    return true;
}

bool publishedFinite (TendraAudioProcessor& p)
{
    for (const auto& sum : p.modulation.modSum)
        if (! std::isfinite (sum.load (std::memory_order_relaxed)))
            return false;
    for (int n = 0; n < 12; ++n)
        if (! std::isfinite (p.modulation.sourceValue (n)))
            return false;
    for (int k = 0; k < 3; ++k)
        if (! std::isfinite (p.modulation.scanDotX[(size_t) k].load()) || ! std::isfinite (p.modulation.scanDotY[(size_t) k].load()))
            return false;
    return std::isfinite (p.envLevelShared.load()) && std::isfinite (p.injectX.load()) && std::isfinite (p.injectY.load());
}
}

TEST (Soak, AnHourOfAutomationNotesRollsAndStateRoundTrips)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    const auto totalBlocks = (long) (soakSeconds() * rate / blockSize);
    const long blocksPerSecond = (long) (rate / blockSize);

    ProcessorHarness h (rate, blockSize);
    auto& p = h.processor;
    FullPatch::everything (p);
    h.midi.ensureSize (4096);

    juce::Random random (20261213);
    const auto& parameters = p.getParameters();
    const auto sizes = containerSizes (p);
    long memoryAfterWarmUp = 0;
    float loudest = 0.0f;
    juce::AudioBuffer<float> input (2, blockSize);

    for (long block = 0; block < totalBlocks; ++block)
    {
        // The host automates a few parameters every block.
        for (int n = 0; n < 3; ++n)
            parameters[random.nextInt (parameters.size())]->setValueNotifyingHost (random.nextFloat());

        if (block % (3 * blocksPerSecond) == 0)
            p.randomizePatch (random.nextBool(), random.nextBool(), random.nextBool(), random.nextBool(), random);

        if (block % (60 * blocksPerSecond) == 30 * blocksPerSecond)
            StateHelpers::load (p, StateHelpers::save (p));

        if (block % 37 == 0)
            p.snapshots.requestCapture (random.nextInt (2));

        h.midi.clear();
        if (random.nextInt (8) == 0)
            h.midi.addEvent (juce::MidiMessage::noteOn (1, random.nextInt (128), (juce::uint8) (1 + random.nextInt (127))),
                             random.nextInt (blockSize));

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                input.setSample (ch, i, (random.nextFloat() - 0.5f) * (block % 1000 < 500 ? 1.6f : 0.02f));

        const auto& out = h.run (blockSize, [&input] (int ch, int i) { return input.getSample (ch, i); });

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
            {
                const float x = out.getSample (ch, i);
                loudest = std::max (loudest, std::abs (x));
                ASSERT_TRUE (std::isfinite (x) && std::abs (x) <= 2.0f) << "block " << block << ": " << x;
            }

        ASSERT_TRUE (fieldFinite (p)) << "block " << block;
        ASSERT_TRUE (publishedFinite (p)) << "block " << block;
        ASSERT_EQ (containerSizes (p), sizes) << "block " << block;

        if (block % blocksPerSecond == 0)
        {
            for (int k = 0; k < 3; ++k) // the longest path a roll draws has 45 points
                ASSERT_LE (p.scanPathToString (k).length(), 45 * 14) << "block " << block;
        }

        if (block == 60 * blocksPerSecond || (block == totalBlocks - 1 && memoryAfterWarmUp == 0))
            memoryAfterWarmUp = residentKilobytes();
    }

    EXPECT_GT (p.getTickCount(), (uint32_t) (soakSeconds() * 59));
    EXPECT_GT (loudest, 0.1f);
    if (memoryIsMeaningful)
    {
        EXPECT_LT (residentKilobytes() - memoryAfterWarmUp, 8 * 1024) << "the process grew during the soak";
    }
    RecordProperty ("blocks", std::to_string (totalBlocks));
}
