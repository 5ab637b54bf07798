#include "presets/TendraPresets.h"

#include <cmath>

namespace TendraPresets
{
std::vector<ScanPoint> circle (float centreX, float centreY, float radius)
{
    std::vector<ScanPoint> points;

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

    for (int k = 0; k < 7; ++k)
        points.push_back ({ 0.15f + (float) k * span / 6.0f, k % 2 == 0 ? 0.35f : 0.65f });

    return points;
}

namespace
{
std::vector<Preset> buildBank()
{
    std::vector<Preset> bank;

    bank.push_back ({ "Drift Filter",
                      { { "feed", 0.0545f }, { "kill", 0.062f }, { "flow", 0.18f }, { "filterEnable", 1.0f },
                        { "filtCutoff", 700.0f }, { "filtReso", 0.25f }, { "filtMorph", 0.3f },
                        { "p0x", 0.3f }, { "p0y", 0.5f }, { "p0target", 1.0f }, { "p0depth", 0.8f },
                        { "p1x", 0.7f }, { "p1y", 0.4f }, { "p1target", 3.0f }, { "p1depth", 0.5f } },
                      {} });

    bank.push_back ({ "Tidal Reverb",
                      { { "feed", 0.014f }, { "kill", 0.045f }, { "flow", 0.12f }, { "filterEnable", 1.0f },
                        { "filtCutoff", 2200.0f }, { "spaceEnable", 1.0f }, { "reverbSize", 0.85f },
                        { "reverbMix", 0.4f }, { "delayMix", 0.15f }, { "delayTime", 420.0f },
                        { "delayFeedback", 0.3f }, { "p0x", 0.35f }, { "p0y", 0.45f }, { "p0target", 1.0f },
                        { "p0depth", 0.5f }, { "s0target", 7.0f }, { "s0depth", 0.7f }, { "s0rate", 0.07f } },
                      { circle (0.5f, 0.5f, 0.32f), {}, {} } });

    bank.push_back ({ "Granular Cloud",
                      { { "feed", 0.0545f }, { "kill", 0.062f }, { "flow", 0.3f }, { "grainEnable", 1.0f },
                        { "grainSize", 90.0f }, { "grainDensity", 0.6f }, { "grainSpread", 0.55f },
                        { "grainMix", 0.6f }, { "spaceEnable", 1.0f }, { "reverbMix", 0.3f }, { "reverbSize", 0.6f },
                        { "p0x", 0.3f }, { "p0y", 0.4f }, { "p0target", 4.0f }, { "p0depth", 0.7f },
                        { "p1x", 0.66f }, { "p1y", 0.55f }, { "p1target", 5.0f }, { "p1depth", 0.5f } },
                      {} });

    bank.push_back ({ "Proximity Pulse",
                      { { "feed", 0.0367f }, { "kill", 0.0649f }, { "flow", 0.4f }, { "filterEnable", 1.0f },
                        { "filtCutoff", 1400.0f }, { "filtReso", 0.2f }, { "s0target", 0.0f }, { "s0sync", 1.0f },
                        { "s0div", 3.0f }, { "s1target", 0.0f }, { "s1sync", 1.0f }, { "s1div", 5.0f },
                        { "proxPair", 1.0f }, { "proxRange", 0.5f }, { "proxTarget", 11.0f }, { "proxDepth", 0.85f } },
                      { circle (0.35f, 0.5f, 0.16f), circle (0.65f, 0.5f, 0.16f), {} } });

    bank.push_back ({ "Shimmer Shift",
                      { { "feed", 0.0545f }, { "kill", 0.062f }, { "flow", 0.16f }, { "filterEnable", 1.0f },
                        { "filtCutoff", 3000.0f }, { "shiftEnable", 1.0f }, { "shiftHz", 0.0f }, { "shiftMix", 0.55f },
                        { "spaceEnable", 1.0f }, { "reverbSize", 0.7f }, { "reverbMix", 0.35f },
                        { "s0target", 12.0f }, { "s0depth", 0.6f }, { "s0rate", 0.09f } },
                      { zigzag(), {}, {} } });

    bank.push_back ({ "Stereo Bloom",
                      { { "feed", 0.058f }, { "kill", 0.065f }, { "flow", 0.18f }, { "filterEnable", 1.0f },
                        { "filtCutoff", 2000.0f }, { "stereoEnable", 1.0f }, { "stereoWidth", 1.25f },
                        { "spaceEnable", 1.0f }, { "reverbMix", 0.25f }, { "p0x", 0.32f }, { "p0y", 0.4f },
                        { "p0target", 10.0f }, { "p0depth", 0.6f }, { "p1x", 0.68f }, { "p1y", 0.6f },
                        { "p1target", 9.0f }, { "p1depth", 0.7f } },
                      {} });

    bank.push_back ({ "Spectral Wash",
                      { { "feed", 0.014f }, { "kill", 0.045f }, { "flow", 0.1f }, { "filterEnable", 1.0f },
                        { "filtCutoff", 1500.0f }, { "filtMorph", 0.2f }, { "grainEnable", 1.0f },
                        { "grainSize", 130.0f }, { "grainSpread", 0.7f }, { "grainMix", 0.5f },
                        { "spaceEnable", 1.0f }, { "reverbSize", 0.9f }, { "reverbMix", 0.45f },
                        { "p0x", 0.3f }, { "p0y", 0.5f }, { "p0target", 1.0f }, { "p0depth", 0.5f },
                        { "p1x", 0.7f }, { "p1y", 0.45f }, { "p1target", 5.0f }, { "p1depth", 0.5f },
                        { "s0target", 6.0f }, { "s0depth", 0.5f }, { "s0rate", 0.05f } },
                      { circle (0.5f, 0.5f, 0.28f), {}, {} } });

    bank.push_back ({ "Mitosis Stutter",
                      { { "feed", 0.0367f }, { "kill", 0.0649f }, { "flow", 0.65f }, { "grainEnable", 1.0f },
                        { "grainSize", 28.0f }, { "grainDensity", 0.8f }, { "grainSpread", 0.2f },
                        { "grainMix", 0.7f }, { "filterEnable", 1.0f }, { "filtCutoff", 1800.0f },
                        { "p0x", 0.4f }, { "p0y", 0.4f }, { "p0target", 4.0f }, { "p0depth", 0.8f },
                        { "p1x", 0.6f }, { "p1y", 0.6f }, { "p1target", 5.0f }, { "p1depth", 0.5f } },
                      {} });

    return bank;
}
}

const std::vector<Preset>& all()
{
    static const std::vector<Preset> bank = buildBank();
    return bank;
}
}
