/*
 * Defines the factory bank and the two path builders its presets use. buildBank fills each Preset
 * with a name, a list of parameter id and plain value pairs, and three scan paths. circle and
 * zigzag supply those paths, and an empty vector leaves a scan without one. all builds the bank on
 * its first call and hands out the same vector afterwards. Target, division and pair values are
 * TendraMod enum items converted to float, so they select choice items by index.
 */
#include "presets/TendraPresets.h"

#include <cmath>

#include "modulation/TendraMod.h"
#include "state/ParameterIds.h"

namespace TendraPresets
{
std::vector<ScanPoint> circle (float centreX, float centreY, float radius)
{
    std::vector<ScanPoint> points;

    // The angle steps by 2π/48 from 0, so k = 0 gives (centreX + radius, centreY), and stopping at
    // 47 keeps the start from appearing twice. Points are not clamped: circle (0.5, 0.5, 0.32)
    // spans 0.18..0.82 on both axes.
    for (int k = 0; k < 48; ++k)
    {
        const float angle = ((float) k * 6.2831855f) / 48.0f;
        points.push_back ({ centreX + radius * std::cos (angle), centreY + radius * std::sin (angle) });
    }

    return points;
}

std::vector<ScanPoint> zigzag()
{
    const float span = 0.85f - 0.15f;
    std::vector<ScanPoint> points;

    // x steps by span / 6, about 0.1167, from 0.15 to 0.85. Even k sit at y 0.35 and odd k at
    // 0.65, so the path rises three times and ends low.
    for (int k = 0; k < 7; ++k)
        points.push_back ({ 0.15f + (float) k * span / 6.0f, k % 2 == 0 ? 0.35f : 0.65f });

    return points;
}

namespace
{
std::vector<Preset> buildBank()
{
    namespace id = ParamId;
    namespace mod = TendraMod;
    // The bank's order is the order of these push_back calls, so an index into all() picks the
    // same preset every time.
    std::vector<Preset> bank;

    // A third member of {} leaves all three scans without a path. Values such as mod::filterCutoff
    // convert to float and set the choice parameter to that item.
    bank.push_back ({ "Drift Filter",
                      { { id::feed, 0.0545f }, { id::kill, 0.062f }, { id::flow, 0.18f }, { id::filterEnable, 1.0f },
                        { id::filtCutoff, 700.0f }, { id::filtReso, 0.25f }, { id::filtMorph, 0.3f },
                        { id::probeX (0), 0.3f }, { id::probeY (0), 0.5f },
                        { id::probeTarget (0), mod::filterCutoff }, { id::probeDepth (0), 0.8f },
                        { id::probeX (1), 0.7f }, { id::probeY (1), 0.4f },
                        { id::probeTarget (1), mod::filterMorph }, { id::probeDepth (1), 0.5f } },
                      {} });

    // Only the first entry of the scans array holds a path, matching the scanTarget (0), scanDepth
    // (0) and scanRate (0) set above; the other two scans stay empty.
    bank.push_back ({ "Tidal Reverb",
                      { { id::feed, 0.014f }, { id::kill, 0.045f }, { id::flow, 0.12f }, { id::filterEnable, 1.0f },
                        { id::filtCutoff, 2200.0f }, { id::spaceEnable, 1.0f }, { id::reverbSize, 0.85f },
                        { id::reverbMix, 0.4f }, { id::delayMix, 0.15f }, { id::delayTime, 420.0f },
                        { id::delayFeedback, 0.3f }, { id::probeX (0), 0.35f }, { id::probeY (0), 0.45f },
                        { id::probeTarget (0), mod::filterCutoff }, { id::probeDepth (0), 0.5f },
                        { id::scanTarget (0), mod::reverbMix }, { id::scanDepth (0), 0.7f },
                        { id::scanRate (0), 0.07f } },
                      { circle (0.5f, 0.5f, 0.32f), {}, {} } });

    bank.push_back ({ "Granular Cloud",
                      { { id::feed, 0.0545f }, { id::kill, 0.062f }, { id::flow, 0.3f }, { id::grainEnable, 1.0f },
                        { id::grainSize, 90.0f }, { id::grainDensity, 0.6f }, { id::grainSpread, 0.55f },
                        { id::grainMix, 0.6f }, { id::spaceEnable, 1.0f }, { id::reverbMix, 0.3f },
                        { id::reverbSize, 0.6f }, { id::probeX (0), 0.3f }, { id::probeY (0), 0.4f },
                        { id::probeTarget (0), mod::grainSize }, { id::probeDepth (0), 0.7f },
                        { id::probeX (1), 0.66f }, { id::probeY (1), 0.55f }, { id::probeTarget (1), mod::grainMix },
                        { id::probeDepth (1), 0.5f } },
                      {} });

    // Both scans route to none, so their dots modulate nothing directly. Instead, the proximity of
    // scan dots 1 and 2 drives volume. The two scans are synced to different divisions. Their
    // circles span x 0.19..0.51 and 0.49..0.81, so they overlap near the centre.
    bank.push_back ({ "Proximity Pulse",
                      { { id::feed, 0.0367f }, { id::kill, 0.0649f }, { id::flow, 0.4f }, { id::filterEnable, 1.0f },
                        { id::filtCutoff, 1400.0f }, { id::filtReso, 0.2f }, { id::scanTarget (0), mod::none },
                        { id::scanSync (0), 1.0f }, { id::scanDiv (0), mod::quarterNote },
                        { id::scanTarget (1), mod::none }, { id::scanSync (1), 1.0f },
                        { id::scanDiv (1), mod::eighthNote }, { id::proxPair, mod::proximityS1S2 },
                        { id::proxRange, 0.5f }, { id::proxTarget, mod::volume }, { id::proxDepth, 0.85f } },
                      { circle (0.35f, 0.5f, 0.16f), circle (0.65f, 0.5f, 0.16f), {} } });

    // shiftHz is set to 0, so the shifter's movement comes from scan 1, whose zigzag drives
    // freqShift at depth 0.6.
    bank.push_back ({ "Shimmer Shift",
                      { { id::feed, 0.0545f }, { id::kill, 0.062f }, { id::flow, 0.16f }, { id::filterEnable, 1.0f },
                        { id::filtCutoff, 3000.0f }, { id::shiftEnable, 1.0f }, { id::shiftHz, 0.0f },
                        { id::shiftMix, 0.55f }, { id::spaceEnable, 1.0f }, { id::reverbSize, 0.7f },
                        { id::reverbMix, 0.35f }, { id::scanTarget (0), mod::freqShift },
                        { id::scanDepth (0), 0.6f }, { id::scanRate (0), 0.09f } },
                      { zigzag(), {}, {} } });

    bank.push_back ({ "Stereo Bloom",
                      { { id::feed, 0.058f }, { id::kill, 0.065f }, { id::flow, 0.18f }, { id::filterEnable, 1.0f },
                        { id::filtCutoff, 2000.0f }, { id::stereoEnable, 1.0f }, { id::stereoWidth, 1.25f },
                        { id::spaceEnable, 1.0f }, { id::reverbMix, 0.25f }, { id::probeX (0), 0.32f },
                        { id::probeY (0), 0.4f }, { id::probeTarget (0), mod::width }, { id::probeDepth (0), 0.6f },
                        { id::probeX (1), 0.68f }, { id::probeY (1), 0.6f }, { id::probeTarget (1), mod::pan },
                        { id::probeDepth (1), 0.7f } },
                      {} });

    bank.push_back ({ "Spectral Wash",
                      { { id::feed, 0.014f }, { id::kill, 0.045f }, { id::flow, 0.1f }, { id::filterEnable, 1.0f },
                        { id::filtCutoff, 1500.0f }, { id::filtMorph, 0.2f }, { id::grainEnable, 1.0f },
                        { id::grainSize, 130.0f }, { id::grainSpread, 0.7f }, { id::grainMix, 0.5f },
                        { id::spaceEnable, 1.0f }, { id::reverbSize, 0.9f }, { id::reverbMix, 0.45f },
                        { id::probeX (0), 0.3f }, { id::probeY (0), 0.5f },
                        { id::probeTarget (0), mod::filterCutoff }, { id::probeDepth (0), 0.5f },
                        { id::probeX (1), 0.7f }, { id::probeY (1), 0.45f }, { id::probeTarget (1), mod::grainMix },
                        { id::probeDepth (1), 0.5f }, { id::scanTarget (0), mod::reverbSize },
                        { id::scanDepth (0), 0.5f }, { id::scanRate (0), 0.05f } },
                      { circle (0.5f, 0.5f, 0.28f), {}, {} } });

    bank.push_back ({ "Mitosis Stutter",
                      { { id::feed, 0.0367f }, { id::kill, 0.0649f }, { id::flow, 0.65f }, { id::grainEnable, 1.0f },
                        { id::grainSize, 28.0f }, { id::grainDensity, 0.8f }, { id::grainSpread, 0.2f },
                        { id::grainMix, 0.7f }, { id::filterEnable, 1.0f }, { id::filtCutoff, 1800.0f },
                        { id::probeX (0), 0.4f }, { id::probeY (0), 0.4f }, { id::probeTarget (0), mod::grainSize },
                        { id::probeDepth (0), 0.8f }, { id::probeX (1), 0.6f }, { id::probeY (1), 0.6f },
                        { id::probeTarget (1), mod::grainMix }, { id::probeDepth (1), 0.5f } },
                      {} });

    return bank;
}
}

// The function-local static runs buildBank once. Every later call returns a reference to that same
// vector, which lives until the program ends, so callers may keep the reference.
const std::vector<Preset>& all()
{
    static const std::vector<Preset> bank = buildBank();
    return bank;
}
}
