/*
 * Runs the processor through a harness with constant or scripted input, then reads the envelope
 * follower's level from envLevelShared after whole blocks. The tests check that attack and release
 * each reach one time constant at several block sizes. They also check that the louder channel
 * drives the level even while bypassed, that the level saturates and survives NaN, that
 * prepareToPlay clears it, and that it feeds modulation.
 */
#include <gtest/gtest.h>

#include "support/ProcessorHarness.h"
#include "modulation/TendraMod.h"
#include "state/ParameterIds.h"

#include <cmath>

namespace
{
// Runs blocks of a constant input until the given time has passed; returns the level.
float levelAfter (ProcessorHarness& h, int blockSize, double seconds, float input)
{
    // The block count is rounded, and every time used below is a whole multiple of each tested
    // block size at 48 kHz: 0.010 s is 480 samples, which is 15 blocks of 32, 3 of 160 or 1 of
    // 480.
    const int blocks = (int) std::lround (seconds * h.sampleRate / blockSize);
    for (int b = 0; b < blocks; ++b)
        h.run (blockSize, [=] (int, int) { return input; });
    return h.processor.envLevelShared.load();
}
}

TEST (InputEnvelope, AttackAndReleaseTimesHoldAtAnyBlockSize)
{
    for (int blockSize : { 32, 160, 480 })
    {
        ProcessorHarness h (48000.0, blockSize);
        h.processor.setParam (ParamId::envSense, 2.0f);     // 0.5 in reaches the top
        h.processor.setParam (ParamId::envAttack, 10.0f);   // 480 samples
        h.processor.setParam (ParamId::envRelease, 100.0f); // 4800 samples

        // Starting from zero, an exponential rise toward 1 reaches 1 - e^-1, about 0.632, after
        // one time constant.
        EXPECT_NEAR (levelAfter (h, blockSize, 0.010, 0.5f), 1.0f - std::exp (-1.0f), 1e-4f) << blockSize;

        const float top = levelAfter (h, blockSize, 0.2, 0.5f);
        // The 0.2 s of input brings the level to its top first. Then 0.1 s of silence, one release
        // time, should leave e^-1 of that top.
        EXPECT_NEAR (levelAfter (h, blockSize, 0.100, 0.0f), top * std::exp (-1.0f), 1e-4f) << blockSize;
    }
}

TEST (InputEnvelope, FollowsTheLouderChannelAndRunsWhileBypassed)
{
    ProcessorHarness h (48000.0, 256);
    h.processor.setParam (ParamId::envSense, 1.0f);
    h.processor.setParam (ParamId::envAttack, 1.0f);
    h.processor.setParam (ParamId::bypass, 1.0f);

    for (int b = 0; b < 50; ++b)
        h.run (256, [] (int ch, int i) { return ch == 1 && i == 17 ? -0.75f : 0.1f; });

    EXPECT_NEAR (h.processor.envLevelShared.load(), 0.75f, 1e-3f);

    // Full scale beyond the sensitivity saturates at 1; NaN does not poison the follower.
    h.processor.setParam (ParamId::envSense, 16.0f);
    for (int b = 0; b < 50; ++b)
        h.run (256, [] (int, int i) { return i == 3 ? std::nanf ("") : 1.0f; });
    EXPECT_FLOAT_EQ (h.processor.envLevelShared.load(), 1.0f);

    h.processor.prepareToPlay (48000.0, 256);
    EXPECT_EQ (h.processor.envLevel, 0.0f);
}

TEST (InputEnvelope, RoutesAsTheThirteenthSource)
{
    ProcessorHarness h (48000.0, 800);
    h.processor.setParam (ParamId::envTarget, TendraMod::volume);
    h.processor.setParam (ParamId::envDepth, -0.5f);
    h.processor.setParam (ParamId::envSense, 2.0f);

    for (int b = 0; b < 60; ++b)
        h.run (800, [] (int, int) { return 0.5f; });

    // With 0.5 in and sensitivity 2 the level saturates at 1, so slot 11 should carry the depth
    // times 1, which is -0.5.
    EXPECT_NEAR (h.processor.modulation.modSum[11].load(), -0.5f, 1e-3f);
}
