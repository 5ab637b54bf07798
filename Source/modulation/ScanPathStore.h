#pragma once

#include <array>
#include <mutex>
#include <vector>

#include "modulation/ScanPoint.h"
#include "modulation/ScanTables.h"

/** The three drawn scan paths and the tables the audio thread reads them through.

    The message thread (strokes, the panel's clear, presets, the randomizer) and a
    host's state thread (loads and saves) may call it at once; each call takes a short
    lock, so a path and its table are replaced in one step and a reader never sees a
    list being replaced. Never on the audio thread: that reads only the tables. */
class ScanPathStore
{
public:
    static constexpr int numScans = ScanTables::numScans;
    using PathSet = std::array<std::vector<ScanPoint>, numScans>;

    /** Publishes every change into tables, which must outlive the store. */
    explicit ScanPathStore (ScanTables& tablesToPublish) : tables (tablesToPublish) {}

    /** Replaces path n (0..2) and rebuilds its table. Other indices are ignored. */
    void set (int n, std::vector<ScanPoint> points);

    /** Replaces all three paths and rebuilds their tables, as one step. */
    void setAll (PathSet paths);

    /** A copy of path n; empty for an index outside 0..2. */
    std::vector<ScanPoint> get (int n) const;

    /** All three paths into destination, reusing its storage (for repaints). */
    void copyTo (PathSet& destination) const;

private:
    static bool isScan (int n) noexcept { return n >= 0 && n < numScans; }

    ScanTables& tables;
    PathSet paths;
    mutable std::mutex lock;
};
