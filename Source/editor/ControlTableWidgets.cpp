// The panel's own widgets as rows of the table, and the source rows of the pages.

#include "editor/ControlTable.h"
#include "editor/ControlTableRows.h"

#include <algorithm>

#include "editor/WindowLayout.h"
#include "modulation/ModulationSources.h"

namespace ControlTable
{
namespace
{
using R = juce::Rectangle<int>;
using WindowLayout::at;
namespace region = WindowLayout;

// Makes a Kind::widget row with a transparent colour and sets its title apart from its text,
// because a widget binds no parameter whose name could serve as the title.
Row widget (juce::String widgetId, juce::String title, R bounds, int page = alwaysShown, juce::String text = {}, juce::String tooltip = {})
{
    auto row = makeRow (Kind::widget, std::move (widgetId), std::move (text), bounds, {}, std::move (tooltip), page);
    row.title = std::move (title);
    return row;
}

void addHeaderWidgets (std::vector<Row>& t)
{
    // The header's widgets run left to right across headerControls. Undo ends at 568 and redo
    // starts at 570, each 24 wide. RANDOM sits at 596 and the preset selector at 674. The 40-wide
    // window-size selector is at 832, placed 2 down and 20 tall so it is centred in the 24-pixel
    // band.
    t.push_back (widget ("undo", "Undo", at (region::headerControls, 544, 0, 24, 24)));
    t.push_back (widget ("redo", "Redo", at (region::headerControls, 570, 0, 24, 24)));
    t.push_back (widget ("random", "RANDOM", at (region::headerControls, 596, 0, 70, 24), alwaysShown, "RANDOM",
                         "Grow a fresh patch: a new field, routing and effects. Use the F / R / E / M locks to keep a section across rerolls."));
    t.push_back (widget ("preset", "Preset", at (region::headerControls, 674, 0, 150, 24), alwaysShown, "Preset"));
    t.push_back (widget ("scale", "Window size", at (region::headerControls, 832, 2, 40, 20), alwaysShown, "100%",
                         "Window size: 75 % to 200 %, remembered for every Tendra window"));

    // The three arrays are read in parallel by index. The loop makes lockF, lockR, lockE and lockM
    // at x 84, 108, 132 and 156 of the action row, each 24 wide.
    const char* letters[] { "F", "R", "E", "M" };
    const char* names[] { "Lock field", "Lock routing", "Lock effects", "Lock morph" };
    const char* tips[] { "Lock the field (Feed/Kill/Flow + pattern) across rerolls.",
                         "Lock the routing (probes, edges, scans, proximity, envelope) across rerolls.",
                         "Lock the effects across rerolls.",
                         "Lock the morph (enable + amount) across rerolls. Snapshots are always kept." };

    for (int i = 0; i < 4; ++i)
        t.push_back (widget (juce::String ("lock") + letters[i], names[i], at (region::actionRow, 84 + 24 * i, 0, 24, 18), alwaysShown, {}, tips[i]));
}

void addFieldWidgets (std::vector<Row>& t)
{
    // The field view takes the whole field region rather than a place inside it.
    t.push_back (widget ("fieldView", "Field", region::field));
    t.push_back (widget ("pattern", "Pattern", at (region::fieldControls, 62, 3, 226, 22), alwaysShown, "Pattern"));

    for (int s = 0; s < 2; ++s)
    {
        // Snapshot A sits at x 81 and B at 111 (81 + 30). Each is 28 wide and as tall as the morph
        // row, with IDs snapshotA and snapshotB.
        const juce::String letter = s == 0 ? "A" : "B";
        t.push_back (widget ("snapshot" + letter, "Snapshot " + letter, at (region::morphRow, 81 + 30 * s, 0, 28, region::morphRow.getHeight()),
                             alwaysShown, letter,
                             "Click: capture the current field into snapshot " + letter + " (overwrites). Right-click or Alt-click: clear it."));
    }

    // Reseed spans x 2 to 76 of the action row, just before the first lock button at 84.
    t.push_back (widget ("reseed", "Reseed", at (region::actionRow, 2, 4, 74, 26), alwaysShown, "Reseed"));
}

void addPageWidgets (std::vector<Row>& t)
{
    const char* tabNames[] { "PROBES", "EDGES", "SCAN", "ENV", "MIDI" };

    // Tabs tab0 to tab4 step by tabPitch. The last one (MIDI) is 58 wide, the others 55.
    for (int k = 0; k < numPages; ++k)
        t.push_back (widget ("tab" + juce::String (k), tabNames[k],
                             at (region::tabBar, region::tabPitch * k, 0, k == numPages - 1 ? 58 : 55, region::tabBar.getHeight()),
                             alwaysShown, tabNames[k]));

    // The meter is tagged with the envelope source, so it widens that source's row on the ENV page
    // in buildSourceRows.
    t.push_back (ofSource (widget ("envMeter", "Input envelope", at (region::pageArea, 2, 0, 284, 16), envPage), ModulationSources::envelope));

    // Scan k's buttons sit at y = 46k + 12, so scan 1 is at 12 and scan 2 at 58. Their IDs count
    // from 0 (draw0, clear0), while their titles count from 1 ("Draw scan 1").
    for (int k = 0; k < TendraMod::numScans; ++k)
    {
        const juce::String scan (k + 1);
        const int y = scanRowPitch * k + 12;
        t.push_back (ofSource (widget ("draw" + juce::String (k), "Draw scan " + scan, at (region::pageArea, 215, y, 42, 22), scanPage, "Draw",
                                       "Arm, then drag on the field to draw this scan's path"),
                               ModulationSources::scan (k)));
        t.push_back (ofSource (widget ("clear" + juce::String (k), "Clear scan " + scan, at (region::pageArea, 259, y, 28, 22), scanPage, "Clr"),
                               ModulationSources::scan (k)));
    }

    // At the end of the MIDI page's top row, after the output's channel.
    t.push_back (widget ("midiLearned", "MIDI learn", at (region::pageArea, 238, 3, 48, 20), midiPage, "Learned",
                         "MIDI learn: right-click any control, choose Learn MIDI CC and move a knob on your MIDI device. "
                         "Click here for the controls that follow one."));
}

// "Volume" has no knob: its bar sits in the stereo module's title band, from the end of
// the title's text to 2 pixels short of the strip's end.
void addStripWidgets (std::vector<Row>& t)
{
    t.push_back (widget ("volumeBar", "Volume", at (region::effectStrip, 858, 6, 28, 10)));
}

// widget() returns the first row whose ID matches, in this build order. A repeated ID would leave
// the later row unreachable.
std::vector<Row> buildWidgets()
{
    std::vector<Row> t;
    addHeaderWidgets (t);
    addFieldWidgets (t);
    addPageWidgets (t);
    addStripWidgets (t);
    return t;
}

std::vector<SourceRow> buildSourceRows()
{
    std::vector<SourceRow> result;

    // Rows come from both tables, controls first. The first row seen for a (page, source) pair
    // creates its entry and fixes its place in the result; later rows grow the entry to the union
    // of bounds. For example, draw0 (215, 12, 42, 22) and clear0 (259, 12, 28, 22) together span x
    // 215 to 287 and y 12 to 34.
    for (const auto* table : { &rows(), &widgets() })
    {
        for (const auto& row : *table)
        {
            // Only rows that belong to a source, sit on a page and have a place count.
            if (row.source < 0 || row.page == alwaysShown || row.bounds.isEmpty())
                continue;

            auto existing = std::find_if (result.begin(), result.end(),
                                          [&row] (const SourceRow& r) { return r.page == row.page && r.source == row.source; });
            if (existing == result.end())
                result.push_back ({ row.page, row.source, row.bounds });
            else
                existing->area = existing->area.getUnion (row.bounds);
        }
    }

    // A row alone at its height spans the page; rows side by side (the MIDI page's two
    // columns) keep their own widths.
    auto sideBySide = [&result] (const SourceRow& row)
    {
        for (const auto& other : result)
            if (&other != &row && other.page == row.page && other.area.getY() < row.area.getBottom() && row.area.getY() < other.area.getBottom())
                return true;
        return false;
    };

    // Every verdict is taken before any area is widened. Widening keeps y and height, so it could
    // not change the vertical test anyway.
    std::vector<bool> alone;
    for (const auto& r : result)
        alone.push_back (! sideBySide (r));

    for (size_t i = 0; i < result.size(); ++i)
        if (alone[i])
            result[i].area = result[i].area.withX (region::pageArea.getX()).withWidth (region::pageArea.getWidth());

    return result;
}
}

const std::vector<Row>& widgets()
{
    // Built once, on the first call.
    static const std::vector<Row> table = buildWidgets();
    return table;
}

const Row& widget (const juce::String& widgetId)
{
    // An unknown ID trips jassertfalse in debug builds and gets this default row, which has empty
    // bounds, page alwaysShown and source -1.
    static const Row none {};

    for (const auto& row : widgets())
        if (row.id == widgetId)
            return row;

    jassertfalse;
    return none;
}

const std::vector<SourceRow>& sourceRows()
{
    // Building this list calls rows() and widgets(), so the first call also builds both tables.
    static const std::vector<SourceRow> list = buildSourceRows();
    return list;
}
}
