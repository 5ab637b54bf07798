#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "modulation/ScanPathStore.h"
#include "state/MidiMap.h"
#include "state/ParameterIndex.h"
#include "state/SnapshotSet.h"

/** A whole patch, everything a saved state holds but the running field: the plain value
    of every parameter, the three scan paths, the two snapshots, the seed number the
    field starts from when playback restarts and the learned controllers. Snapshots are shared
    between patches that hold the same capture, so a long history of edits keeps one
    copy of each. */
struct Patch
{
    struct Snapshot
    {
        std::vector<float> u, v;
    };

    std::array<float, ParamIndex::count> values {}; // plain values, in host order
    ScanPathStore::PathSet paths;
    std::array<std::shared_ptr<const Snapshot>, SnapshotSet::numSlots> snapshots; // null: an empty slot
    int seedNumber = 1;
    MidiMap mappings;

    /** Same values, paths, snapshot contents, seed number and mappings. */
    bool sameAs (const Patch& other) const;

    /** Bytes this patch holds besides its snapshots. */
    std::size_t ownBytes() const;
};
