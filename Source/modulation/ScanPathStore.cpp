/*
 * Keeps the drawn scan paths behind one mutex and rebuilds the matching ScanTables entry while
 * that mutex is held, so a path and its table change together. set and setAll replace paths. get
 * and copyTo copy paths out under the same lock.
 */
#include "modulation/ScanPathStore.h"

void ScanPathStore::set (int n, std::vector<ScanPoint> points)
{
    if (! isScan (n))
        return;

    const std::lock_guard<std::mutex> held (lock);
    paths[(size_t) n] = std::move (points);
    tables.rebuild (n, paths[(size_t) n]);
}

void ScanPathStore::setAll (PathSet newPaths)
{
    const std::lock_guard<std::mutex> held (lock);

    for (int n = 0; n < numScans; ++n)
    {
        // Each table is rebuilt in turn inside the lock. The audio thread reads the tables without
        // this lock, so between two rebuilds it can see some scans new and others still old.
        paths[(size_t) n] = std::move (newPaths[(size_t) n]);
        tables.rebuild (n, paths[(size_t) n]);
    }
}

std::vector<ScanPoint> ScanPathStore::get (int n) const
{
    if (! isScan (n))
        return {};

    const std::lock_guard<std::mutex> held (lock);
    return paths[(size_t) n];
}

void ScanPathStore::copyTo (PathSet& destination) const
{
    const std::lock_guard<std::mutex> held (lock);

    // assign reuses the capacity destination already has.
    for (size_t n = 0; n < paths.size(); ++n)
        destination[n].assign (paths[n].begin(), paths[n].end());
}
