#pragma once

#include <array>
#include <atomic>
#include <mutex>
#include <vector>

#include "modulation/ScanPoint.h"

/** The scan paths as the audio thread sees them: per scan a 96-entry table of points
    at equal arc-length steps along the drawn path, double buffered.

    A rebuild (message side) writes the half the audio thread is not reading, then
    publishes it by swapping the active index. Each half also carries a sequence
    counter, so a read that overlaps a second rebuild of the same half is detected and
    retried on the newly active half instead of using torn data; the audio thread
    never waits. Rebuilds from different threads are serialised among themselves. */
class ScanTables
{
public:
    static constexpr int numScans = 3;
    static constexpr int tableSize = 96;

    ScanTables();

    /** Builds a table from a path: 96 points from its first point to its last at equal
        arc-length steps. Returns 96, or 0 when the path has fewer than two points,
        all its points coincide or its length overflows a float. */
    static int buildTable (const std::vector<ScanPoint>& path, std::array<ScanPoint, tableSize>& table);

    /** Rebuilds scan n's table from a path and publishes it. Not for the audio thread. */
    void rebuild (int scan, const std::vector<ScanPoint>& path);

    struct Reading
    {
        bool consistent = false; // false only if two rebuilds overlapped this read
        int count = 0;           // entries of the table read (0 or 96)
        ScanPoint dot;           // interpolated point, valid when count >= 2
    };

    /** The point at ping-pong position p (0 = first entry, 1 = last) of scan n's
        active table. Audio thread; lock-free and wait-free. */
    Reading read (int scan, double position) const noexcept;

    /** Entries in scan n's active table (0 or 96). */
    int activeCount (int scan) const noexcept;

private:
    struct Half
    {
        std::atomic<unsigned> sequence { 0 }; // odd while being written
        std::atomic<int> count { 0 };
        std::array<std::atomic<float>, tableSize> x {};
        std::array<std::atomic<float>, tableSize> y {};
    };

    struct Scan
    {
        std::array<Half, 2> halves;
        std::atomic<int> active { 0 };
    };

    bool tryRead (const Scan&, double position, Reading&) const noexcept;

    std::array<Scan, numScans> scans;
    std::mutex writerLock; // message-side only
};
