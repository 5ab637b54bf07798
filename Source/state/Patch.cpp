/*
 * Compares patches field by field, and estimates a patch's memory apart from its shared snapshots.
 */
#include "state/Patch.h"

bool Patch::sameAs (const Patch& other) const
{
    if (values != other.values || paths != other.paths || seedNumber != other.seedNumber
        || mappings != other.mappings)
        return false;

    for (size_t s = 0; s < snapshots.size(); ++s)
    {
        const auto& a = snapshots[s];
        const auto& b = other.snapshots[s];

        if ((a == nullptr) != (b == nullptr))
            return false;

        // Two shared pointers to the same capture count as equal without a compare; distinct
        // captures are compared by the contents of u and v.
        if (a != nullptr && a != b && (a->u != b->u || a->v != b->v))
            return false;
    }

    return true;
}

std::size_t Patch::ownBytes() const
{
    std::size_t bytes = sizeof (Patch);

    for (const auto& path : paths)
        bytes += path.capacity() * sizeof (ScanPoint);

    return bytes;
}
