/*
 * Turns drawn paths into fixed-size tables of evenly spaced points and shares them with the audio
 * thread without locks. rebuild computes the table outside any lock, then under writerLock writes
 * it into the inactive half, marks the write with sequence increments and flips active. read calls
 * tryRead up to three times. Each attempt reads the active half and checks that its sequence did
 * not change during the read.
 */
#include "modulation/ScanTables.h"

#include <algorithm>
#include <cmath>

ScanTables::ScanTables()
{
    // Every entry of both halves starts at 0, so a read before any rebuild sees a count of 0 and
    // zeroed points.
    for (auto& scan : scans)
        for (auto& half : scan.halves)
            for (int i = 0; i < tableSize; ++i)
            {
                half.x[(size_t) i].store (0.0f, std::memory_order_relaxed);
                half.y[(size_t) i].store (0.0f, std::memory_order_relaxed);
            }
}

int ScanTables::buildTable (const std::vector<ScanPoint>& path, std::array<ScanPoint, tableSize>& table)
{
    const int m = (int) path.size();

    if (m <= 1)
        return 0;

    // length[j] is the arc length from the first point to point j. For example, (0,0), (0.3,0),
    // (0.3,0.4) give 0, 0.3 and 0.7.
    std::vector<float> length ((size_t) m, 0.0f);

    for (int j = 1; j < m; ++j)
    {
        const float dx = path[(size_t) j].x - path[(size_t) j - 1].x;
        const float dy = path[(size_t) j].y - path[(size_t) j - 1].y;
        length[(size_t) j] = length[(size_t) j - 1] + std::sqrt (dx * dx + dy * dy);
    }

    const float total = length.back();

    // Points so far apart that the length overflows would fill the table with NaN.
    if (total <= 0.000001f || ! std::isfinite (total))
        return 0;

    int segment = 0;

    for (int j = 0; j < tableSize; ++j)
    {
        // Entry j sits j / 95 of the way along the path, so entry 0 is at the start and entry 95
        // at the total length.
        const float target = (float) j * total / (float) (tableSize - 1);

        // Targets only grow, so segment only moves forward. The cap of m - 2 keeps segment + 1 a
        // valid index. For example, with total 0.7, entry 50 targets about 0.368, which is past
        // 0.3, so it lands in segment 1 at f of about 0.17.
        while (segment < m - 2 && target > length[(size_t) segment + 1])
            ++segment;

        const float d = length[(size_t) segment + 1] - length[(size_t) segment];
        // Rounding in the running length can put the last targets a little past the
        // path's end; on a short last segment that would step visibly off the path.
        const float f = d > 0.000001f ? std::clamp ((target - length[(size_t) segment]) / d, 0.0f, 1.0f) : 0.0f;
        const auto& a = path[(size_t) segment];
        const auto& b = path[(size_t) segment + 1];
        table[(size_t) j] = { a.x + f * (b.x - a.x), a.y + f * (b.y - a.y) };
    }

    return tableSize;
}

void ScanTables::rebuild (int scanIndex, const std::vector<ScanPoint>& path)
{
    std::array<ScanPoint, tableSize> table {};
    // The table is built before the lock is taken, so the lock is held only while the entries are
    // copied.
    const int count = buildTable (path, table);

    const std::lock_guard<std::mutex> lock (writerLock);
    auto& scan = scans[(size_t) scanIndex];
    // writerLock keeps two rebuilds from choosing and writing the same inactive half at once.
    const int target = 1 - scan.active.load (std::memory_order_acquire);
    auto& half = scan.halves[(size_t) target];

    // Sequence-lock write: odd while the entries change.
    half.sequence.fetch_add (1, std::memory_order_relaxed);
    // The release fence orders the odd sequence value before the entry stores. A reader that sees
    // any new entry therefore sees a changed sequence on its second check.
    std::atomic_thread_fence (std::memory_order_release);

    half.count.store (count, std::memory_order_relaxed);
    for (int i = 0; i < tableSize; ++i)
    {
        half.x[(size_t) i].store (table[(size_t) i].x, std::memory_order_relaxed);
        half.y[(size_t) i].store (table[(size_t) i].y, std::memory_order_relaxed);
    }

    half.sequence.fetch_add (1, std::memory_order_release);
    // Readers that loaded the old index may still be reading the old half. The next rebuild writes
    // that half, which is why readers check its sequence.
    scan.active.exchange (target, std::memory_order_acq_rel);
}

bool ScanTables::tryRead (const Scan& scan, double position, Reading& reading) const noexcept
{
    const auto& half = scan.halves[(size_t) scan.active.load (std::memory_order_acquire)];
    const unsigned before = half.sequence.load (std::memory_order_acquire);

    // An odd sequence means a rebuild is writing this half right now.
    if ((before & 1u) != 0)
        return false;

    reading.count = half.count.load (std::memory_order_relaxed);

    if (reading.count >= 2)
    {
        const int last = reading.count - 1;
        // The position maps onto entries 0 to 95. Position 0.5 gives q 47.5, which blends entries
        // 47 and 48 equally. Position 1 gives entries 95 and 95.
        const double q = (double) last * position;
        const int i0 = std::clamp ((int) q, 0, last);
        const int i1 = std::min (i0 + 1, last);
        const float fraction = (float) (q - (double) i0);

        const float x0 = half.x[(size_t) i0].load (std::memory_order_relaxed);
        const float x1 = half.x[(size_t) i1].load (std::memory_order_relaxed);
        const float y0 = half.y[(size_t) i0].load (std::memory_order_relaxed);
        const float y1 = half.y[(size_t) i1].load (std::memory_order_relaxed);
        reading.dot = { x0 + fraction * (x1 - x0), y0 + fraction * (y1 - y0) };
    }

    // The acquire fence keeps the entry loads before the second sequence load, so a rewrite that
    // overlapped them shows up as a changed sequence.
    std::atomic_thread_fence (std::memory_order_acquire);
    return half.sequence.load (std::memory_order_relaxed) == before;
}

ScanTables::Reading ScanTables::read (int scanIndex, double position) const noexcept
{
    Reading reading;
    const auto& scan = scans[(size_t) scanIndex];

    // A failed attempt means a rebuild rewrote this half mid-read; by then a newer
    // half is active, so one more attempt normally succeeds. Never loop unbounded.
    for (int attempt = 0; attempt < 3; ++attempt)
        if (tryRead (scan, position, reading))
        {
            reading.consistent = true;
            return reading;
        }

    // After three failed attempts the result is a default Reading with consistent false and count
    // 0.
    return {};
}

int ScanTables::activeCount (int scanIndex) const noexcept
{
    const auto& scan = scans[(size_t) scanIndex];
    // The count is read without a sequence check and can change before a following read. The
    // engine therefore checks the count in the reading again.
    return scan.halves[(size_t) scan.active.load (std::memory_order_acquire)].count.load (std::memory_order_relaxed);
}
