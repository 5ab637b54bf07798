// Snapshot slots A and B and the morph between them.

#include "field/ReactionDiffusion.h"

#include <algorithm>

namespace
{
bool isSlot (int slot) noexcept { return slot >= 0 && slot < ReactionDiffusion::numSlots; }
}

void ReactionDiffusion::captureSnapshot (int slot) noexcept
{
    if (! isSlot (slot))
        return;

    // The slots keep their construction size, so this copies without allocating.
    auto& su = snapU[(size_t) slot];
    auto& sv = snapV[(size_t) slot];

    if (su.size() != u.size() || sv.size() != v.size())
        return;

    std::copy (u.begin(), u.end(), su.begin());
    std::copy (v.begin(), v.end(), sv.begin());
    hasSnap[(size_t) slot].store (true);
}

void ReactionDiffusion::clearSnapshot (int slot) noexcept
{
    if (isSlot (slot))
        hasSnap[(size_t) slot].store (false);
}

bool ReactionDiffusion::startFromSnapshot (int slot) noexcept
{
    if (! isSlot (slot) || ! hasSnap[(size_t) slot].load())
        return false;

    const auto& su = snapU[(size_t) slot];
    const auto& sv = snapV[(size_t) slot];

    if (su.size() != u.size() || sv.size() != v.size())
        return false;

    markChanged();
    std::copy (su.begin(), su.end(), u.begin());
    std::copy (sv.begin(), sv.end(), v.begin());
    return true;
}

bool ReactionDiffusion::isInstallable (const std::vector<float>& newU, const std::vector<float>& newV) noexcept
{
    // Any other length could never be crossfaded with the grid, and taking it would
    // mean resizing a slot on the audio thread.
    return newU.size() == (size_t) numCells && newV.size() == (size_t) numCells;
}

bool ReactionDiffusion::installSnapshot (int slot, const std::vector<float>& newU, const std::vector<float>& newV) noexcept
{
    if (! isSlot (slot) || ! isInstallable (newU, newV))
        return false;

    auto& su = snapU[(size_t) slot];
    auto& sv = snapV[(size_t) slot];

    if (su.size() != newU.size() || sv.size() != newV.size())
        return false;

    std::copy (newU.begin(), newU.end(), su.begin());
    std::copy (newV.begin(), newV.end(), sv.begin());
    hasSnap[(size_t) slot].store (true);
    return true;
}

bool ReactionDiffusion::crossfade (float amount) noexcept
{
    if (! hasSnap[0].load() || ! hasSnap[1].load())
        return false;

    const size_t n = v.size();

    if (n == 0 || u.size() != n)
        return false;

    for (int s = 0; s < numSlots; ++s)
        if (snapU[(size_t) s].size() != n || snapV[(size_t) s].size() != n)
            return false;

    markChanged();

    // Written so that NaN falls to 0 instead of passing through a clamp.
    const float t = amount > 0.0f ? (amount < 1.0f ? amount : 1.0f) : 0.0f;

    const float* __restrict ua = snapU[0].data();
    const float* __restrict ub = snapU[1].data();
    const float* __restrict va = snapV[0].data();
    const float* __restrict vb = snapV[1].data();
    float* __restrict uo = u.data();
    float* __restrict vo = v.data();

    for (size_t i = 0; i < n; ++i)
    {
        uo[i] = ua[i] + (ub[i] - ua[i]) * t;
        vo[i] = va[i] + (vb[i] - va[i]) * t;
    }

    return true;
}
