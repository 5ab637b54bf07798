/*
 * Gives fixed positions for every parameter: plain constants for single parameters, and base plus
 * stride times n for numbered families, where the stride is the family's size. These positions
 * follow the order in which TendraParams pushes its table rows. Nothing here checks that order,
 * and the table build asserts only the total count.
 */
#pragma once

/** Positions of the 126 parameters in the processor's parameter list (the order hosts
    see). The audio thread addresses parameters by these positions through cached
    handles, never by identifier string. Family members are 0-based. */
namespace ParamIndex
{
    constexpr int feed = 0;
    constexpr int kill = 1;
    constexpr int flow = 2;
    constexpr int morphEnable = 3;
    constexpr int morph = 4;

    // Each probe takes four positions, so probe 3's depth is 8 + 4 * 3 = 20, the last slot before
    // edgeConn (0) at 21.
    constexpr int probeX (int n) noexcept      { return 5 + 4 * n; }
    constexpr int probeY (int n) noexcept      { return 6 + 4 * n; }
    constexpr int probeTarget (int n) noexcept { return 7 + 4 * n; }
    constexpr int probeDepth (int n) noexcept  { return 8 + 4 * n; }

    // Each edge takes five positions from 21, so four edges fill 21..40 and filterEnable takes 41.
    constexpr int edgeConn (int n) noexcept    { return 21 + 5 * n; }
    constexpr int edgeRead (int n) noexcept    { return 22 + 5 * n; }
    constexpr int edgeBend (int n) noexcept    { return 23 + 5 * n; }
    constexpr int edgeTarget (int n) noexcept  { return 24 + 5 * n; }
    constexpr int edgeDepth (int n) noexcept   { return 25 + 5 * n; }

    constexpr int filterEnable = 41;
    constexpr int filtCutoff = 42;
    constexpr int filtReso = 43;
    constexpr int filtMorph = 44;
    constexpr int grainEnable = 45;
    constexpr int grainSize = 46;
    constexpr int grainDensity = 47;
    constexpr int grainSpread = 48;
    constexpr int grainMix = 49;
    constexpr int shiftEnable = 50;
    constexpr int shiftHz = 51;
    constexpr int shiftMix = 52;
    constexpr int spaceEnable = 53;
    constexpr int delayTime = 54;
    constexpr int delaySync = 55;
    constexpr int delayDiv = 56;
    constexpr int delayFeedback = 57;
    constexpr int delayMix = 58;
    constexpr int reverbSize = 59;
    constexpr int reverbMix = 60;

    // Each scan takes five positions, so scanDiv (2) is 65 + 10 = 75, just before proxPair at 76.
    constexpr int scanRate (int n) noexcept    { return 61 + 5 * n; }
    constexpr int scanTarget (int n) noexcept  { return 62 + 5 * n; }
    constexpr int scanDepth (int n) noexcept   { return 63 + 5 * n; }
    constexpr int scanSync (int n) noexcept    { return 64 + 5 * n; }
    constexpr int scanDiv (int n) noexcept     { return 65 + 5 * n; }

    constexpr int proxPair = 76;
    constexpr int proxRange = 77;
    constexpr int proxTarget = 78;
    constexpr int proxDepth = 79;
    constexpr int envSense = 80;
    constexpr int envAttack = 81;
    constexpr int envRelease = 82;
    constexpr int envTarget = 83;
    constexpr int envDepth = 84;
    constexpr int reactEnable = 85;
    constexpr int reactAmount = 86;
    constexpr int stereoEnable = 87;
    constexpr int stereoWidth = 88;
    constexpr int stereoPan = 89;
    constexpr int midiOutEnable = 90;
    constexpr int midiOutHighRes = 91;
    constexpr int midiOutChan = 92;

    // Each source takes an enable and controller pair, so midiSourceCc (12) is 94 + 24 = 118 and
    // mix follows at 119.
    constexpr int midiSourceEnable (int n) noexcept { return 93 + 2 * n; }
    constexpr int midiSourceCc (int n) noexcept     { return 94 + 2 * n; }

    constexpr int mix = 119;
    constexpr int outputGain = 120;
    constexpr int autoGain = 121;
    constexpr int bypass = 122;

    // Added after the first release: hosts already know the positions above.
    constexpr int reactAudio = 123;
    constexpr int rain = 124;
    constexpr int restartOnPlay = 125;

    // One past the last position; it sizes the handle arrays and Patch::values, and it must equal
    // the table's row count.
    constexpr int count = 126;
}
