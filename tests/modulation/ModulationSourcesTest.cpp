/*
 * Checks that the modulation-source helpers and the parameter table agree. For sample sources from
 * each family, it compares the family and index from member, the table ids at targetIndex and
 * depthIndex, targetId and shortName with expected values. It then matches each source's
 * controller parameter default against defaultController, and checks that name is empty outside
 * the valid source numbers.
 */
#include <gtest/gtest.h>

#include "modulation/ModulationSources.h"
#include "state/ParameterIndex.h"
#include "state/ParameterLayout.h"

using namespace ModulationSources;

// Each source's number, family, names, routing parameters and controller agree with the
// parameter table, so the engine, the tail, the editor and the MIDI output count alike.
TEST (ModulationSources, EverySourceNamesItsOwnRoutingParametersAndController)
{
    const auto& table = TendraParams::definitions();

    // One expected row: the source number, the family and index member must report, the table ids
    // of its target and depth parameters, and its short name.
    struct Expected
    {
        int source;
        Family family;
        int index;
        const char* target;
        const char* depth;
        const char* shortName;
    };

    // Rows cover the first and last member of each multi-member family plus the two single
    // sources, whose index within their family is 0.
    const Expected cases[] {
        { probe (0), Family::probe, 0, "p0target", "p0depth", "P1" },
        { probe (3), Family::probe, 3, "p3target", "p3depth", "P4" },
        { edge (0), Family::edge, 0, "e0target", "e0depth", "Edge 1" },
        { edge (3), Family::edge, 3, "e3target", "e3depth", "Edge 4" },
        { scan (0), Family::scan, 0, "s0target", "s0depth", "Scan 1" },
        { scan (2), Family::scan, 2, "s2target", "s2depth", "Scan 3" },
        { proximity, Family::proximity, 0, "proxTarget", "proxDepth", "Proximity" },
        { envelope, Family::envelope, 0, "envTarget", "envDepth", "Envelope" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.source);
        EXPECT_EQ (member (c.source).family, c.family);
        EXPECT_EQ (member (c.source).index, c.index);
        // The table lookup through targetIndex and the string from targetId are both checked, so
        // the index helper and the id helper must name the same parameter.
        EXPECT_EQ (table[(size_t) targetIndex (c.source)].id, c.target);
        EXPECT_EQ (table[(size_t) depthIndex (c.source)].id, c.depth);
        EXPECT_EQ (targetId (c.source), c.target);
        EXPECT_EQ (shortName (c.source), c.shortName);
    }

    // The thirteen in order, each once; the output's default controllers 20 .. 32.
    for (int s = 0; s < TendraMod::numSources; ++s)
    {
        // The default is truncated to int before the comparison, so only its whole part is
        // checked.
        const auto cc = (int) table[(size_t) ParamIndex::midiSourceCc (s)].defaultValue;
        EXPECT_EQ (cc, defaultController (s)) << s;
    }

    // -1 and numSources sit just outside the valid range 0 .. numSources - 1, one on each side.
    EXPECT_TRUE (name (-1).isEmpty());
    EXPECT_TRUE (name (TendraMod::numSources).isEmpty());
}
