/*
 * Builds the panel's whole control table once, as a list of rows. Each row holds a kind, an ID,
 * text, bounds placed inside a WindowLayout region, a colour, a tooltip and the page it appears
 * on. The small helpers below fill makeRow's arguments for each kind, and shownWhen and aligned
 * adjust a finished row. The pages' rows go through ofSource together with the index of their
 * modulation source. buildRows appends the frame, five pages and the effect strip in a fixed
 * order, and rows() builds the table on its first call and returns the same one afterwards.
 */
#include "editor/ControlTable.h"
#include "editor/ControlTableRows.h"

#include "editor/Theme.h"
#include "editor/WindowLayout.h"
#include "modulation/ModulationSources.h"
#include "state/ParameterIds.h"

namespace ControlTable
{
namespace
{
using R = juce::Rectangle<int>;
using WindowLayout::at;
namespace id = ParamId;
namespace region = WindowLayout;

// makeRow takes, in order, the kind, ID, text, bounds, colour, tooltip and page. A knob has no
// text; its label is a separate caption row.
Row knob (juce::String knobId, R bounds, juce::Colour colour, int page, juce::String tooltip = {})
{
    return makeRow (Kind::knob, std::move (knobId), {}, bounds, colour, std::move (tooltip), page);
}

// A selector has no colour or tooltip. Its items come from its choice parameter when the component
// is built.
Row selector (juce::String selectorId, R bounds, int page)
{
    return makeRow (Kind::selector, std::move (selectorId), {}, bounds, {}, {}, page);
}

// The colour slot holds the tick colour. Left empty, it stays transparent, which
// ControlStyle::toggle treats as no colour.
Row toggle (juce::String toggleId, R bounds, int page, juce::String tooltip = {}, juce::Colour tick = {})
{
    return makeRow (Kind::toggle, std::move (toggleId), {}, bounds, tick, std::move (tooltip), page);
}

// A caption's ID names no parameter, so its component gets no title from a parameter.
Row caption (juce::String captionRowId, juce::String text, R bounds, int page, juce::Colour colour = Theme::textSecondary)
{
    return makeRow (Kind::caption, std::move (captionRowId), std::move (text), bounds, colour, {}, page);
}

Row section (juce::String text, R bounds, int page)
{
    // The title text also serves as the ID, so two sections with the same title would share an ID.
    return makeRow (Kind::section, text, text, bounds, {}, {}, page);
}

Row shownWhen (Row row, juce::String syncId, bool synced)
{
    row.syncId = std::move (syncId);
    // A row records the switch it follows and the state that shows it. Below, a knob and a
    // selector share a place and follow opposite states of the same switch.
    row.shownWhenSynced = synced;
    return row;
}

Row aligned (Row row, juce::Justification justification)
{
    // A justification with any flags overrides the default applied when the row's component is
    // styled.
    row.justification = justification;
    return row;
}

void addFrame (std::vector<Row>& t)
{
    const char* ids[] { id::feed, id::kill, id::flow, id::mix, id::outputGain };
    const char* captions[] { "FEED", "KILL", "FLOW", "MIX", "GAIN" };

    for (int i = 0; i < 5; ++i)
        t.push_back (knob (ids[i], at (region::fieldControls, 7 + 57 * i, 30, 42, 42), i < 3 ? Theme::accentSage : Theme::accentRose, alwaysShown));
    for (int i = 0; i < 5; ++i)
        t.push_back (caption (captionId (ids[i]), captions[i], at (region::fieldControls, 57 * i, 74, 57, 15), alwaysShown));

    // The lock letters are small and sit close together: a darker shade keeps them
    // readable at the smallest window size.
    const char* locks[] { "F", "R", "E", "M" };
    const auto lockLetter = Theme::readableOn (Theme::textSecondary, Theme::background, 4.5f);
    for (int i = 0; i < 4; ++i)
        t.push_back (caption (juce::String ("lock") + locks[i] + ".letter", locks[i], at (region::actionRow, 84 + 24 * i, 18, 24, 16), alwaysShown, lockLetter));

    t.push_back (toggle (id::autoGain, at (region::actionRow, 190, 7, 94, 20), alwaysShown, "Level-match the wet output to the dry input for fair A/B"));
    // toggle takes no text, so the switch's label is set on the row after it is added.
    t.back().text = "Auto Gain";

    t.push_back (section ("MORPH", at (region::morphRow, 24, 0, 56, 26), alwaysShown));
    t.push_back (toggle (id::morphEnable, at (region::morphRow, 2, 0, 22, 26), alwaysShown,
                         "Freeze the field and crossfade between snapshots A and B. Turn off to resume evolving from the morphed state."));
    // There is no helper for the slider kind, so the row comes straight from makeRow.
    t.push_back (makeRow (Kind::slider, id::morph, {}, at (region::morphRow, 148, 0, 138, 26), {}, "Morph from snapshot A (left) to B (right).", alwaysShown));
    t.push_back (section ("PATTERN", at (region::fieldControls, 0, 0, 62, 28), alwaysShown));
}

void addProbesPage (std::vector<Row>& t)
{
    for (int i = 0; i < TendraMod::numProbes; ++i)
    {
        // Each probe takes a 50-pixel row with its caption, target selector and depth knob, all
        // passed through ofSource with that probe's source.
        const int y = 50 * i;
        t.push_back (ofSource (caption ("P" + juce::String (i + 1), "P" + juce::String (i + 1), at (region::pageArea, 0, y, 30, 50), probesPage, Theme::probeColour (i)), ModulationSources::probe (i)));
        t.push_back (ofSource (selector (id::probeTarget (i), at (region::pageArea, 34, y + 12, 200, 26), probesPage), ModulationSources::probe (i)));
        t.push_back (ofSource (knob (id::probeDepth (i), at (region::pageArea, 241, y + 3, 44, 44), Theme::probeColour (i), probesPage), ModulationSources::probe (i)));
    }
}

void addEdgesPage (std::vector<Row>& t)
{
    for (int e = 0; e < TendraMod::numEdges; ++e)
    {
        // Each edge takes a 50-pixel row from y 5. The 24-high selectors sit 8 pixels lower than
        // the 40-high knobs, so both are centred 20 pixels down the row.
        const int y = 5 + 50 * e;
        const int source = ModulationSources::edge (e);
        t.push_back (ofSource (selector (id::edgeConn (e), at (region::pageArea, 2, y + 8, 52, 24), edgesPage), source));
        t.push_back (ofSource (selector (id::edgeRead (e), at (region::pageArea, 58, y + 8, 56, 24), edgesPage), source));
        t.push_back (ofSource (selector (id::edgeTarget (e), at (region::pageArea, 118, y + 8, 88, 24), edgesPage), source));
        t.push_back (ofSource (knob (id::edgeBend (e), at (region::pageArea, 208, y, 40, 40), Theme::fieldCream, edgesPage,
                                     "Bend - curve the edge's path through the field"), source));
        t.push_back (ofSource (knob (id::edgeDepth (e), at (region::pageArea, 248, y, 40, 40), Theme::fieldCream, edgesPage,
                                     "Depth - how much this edge modulates its target"), source));
    }
}

// Each scan row also holds its Draw and Clr buttons (widgets, below).
void addScanPage (std::vector<Row>& t)
{
    for (int k = 0; k < TendraMod::numScans; ++k)
    {
        // Scan rows are scanRowPitch pixels apart.
        const int y = scanRowPitch * k;
        const auto sync = id::scanSync (k);
        const int source = ModulationSources::scan (k);
        t.push_back (ofSource (caption ("S" + juce::String (k + 1), "S" + juce::String (k + 1), at (region::pageArea, 0, y, 22, 46), scanPage, Theme::scanColour (k)), source));
        // The rate knob, at x 27..63, and the division selector below it, at 23..67, share one
        // place and show for opposite states of the scan's sync switch.
        t.push_back (ofSource (shownWhen (knob (id::scanRate (k), at (region::pageArea, 27, y + 5, 36, 36), Theme::accentTeal, scanPage,
                                                "Scan rate (how fast the dot travels the path)"), sync, false), source));
        t.push_back (ofSource (shownWhen (aligned (selector (id::scanDiv (k), at (region::pageArea, 23, y + 12, 44, 22), scanPage),
                                                   juce::Justification::centred), sync, true), source));
        t.push_back (ofSource (toggle (sync, at (region::pageArea, 69, y + 12, 20, 22), scanPage,
                                       "Sync rate to host tempo (the Rate knob then picks the note division)", Theme::scanColour (k)), source));
        t.push_back (ofSource (selector (id::scanTarget (k), at (region::pageArea, 93, y + 11, 78, 24), scanPage), source));
        t.push_back (ofSource (knob (id::scanDepth (k), at (region::pageArea, 176, y + 5, 36, 36), Theme::accentTeal, scanPage,
                                     "Scan depth (how much it modulates its target)"), source));
    }

    const int proximity = ModulationSources::proximity;
    t.push_back (ofSource (caption ("PROX", "PROX", at (region::pageArea, 0, 142, 34, 46), scanPage), proximity));
    t.push_back (ofSource (selector (id::proxPair, at (region::pageArea, 36, 153, 52, 24), scanPage), proximity));
    t.push_back (ofSource (selector (id::proxTarget, at (region::pageArea, 93, 153, 108, 24), scanPage), proximity));
    t.push_back (ofSource (knob (id::proxRange, at (region::pageArea, 206, 146, 38, 38), Theme::fieldCream, scanPage,
                                 "Proximity range (how close the dots must be to count as near)"), proximity));
    t.push_back (ofSource (knob (id::proxDepth, at (region::pageArea, 248, 146, 38, 38), Theme::fieldCream, scanPage,
                                 "Proximity depth (how much it modulates its target)"), proximity));
}

// The envelope meter above the knobs is a widget (below).
void addEnvPage (std::vector<Row>& t)
{
    const char* ids[] { id::envSense, id::envAttack, id::envRelease };
    const char* captions[] { "SENSE", "ATTACK", "RELEASE" };

    const int envelope = ModulationSources::envelope;

    // Each of the three knobs is 42 wide at x 27 + 96 i, centred in a 96-pixel column whose
    // caption spans the full column. For example, knob 1 spans 123..165 around the column's middle
    // at 144.
    for (int i = 0; i < 3; ++i)
    {
        t.push_back (ofSource (knob (ids[i], at (region::pageArea, 27 + 96 * i, 26, 42, 42), Theme::accentRose, envPage), envelope));
        t.push_back (ofSource (caption (captionId (ids[i]), captions[i], at (region::pageArea, 96 * i, 70, 96, 16), envPage), envelope));
    }

    t.push_back (ofSource (knob (id::envDepth, at (region::pageArea, 244, 102, 42, 42), Theme::accentRose, envPage), envelope));
    // Under its knob, in the gap above the amount knob, like the other knobs' captions.
    t.push_back (ofSource (caption (captionId (id::envDepth), "DEPTH", at (region::pageArea, 236, 144, 52, 14), envPage), envelope));
    t.push_back (ofSource (selector (id::envTarget, at (region::pageArea, 3, 111, 236, 24), envPage), envelope));
    t.push_back (section ("REACTIVE FIELD", at (region::pageArea, 0, 158, 104, 42), envPage));
    // The reactive rows from here to the end of the page do not go through ofSource.
    t.push_back (toggle (id::reactEnable, at (region::pageArea, 107, 168, 22, 22), envPage,
                         "When on, incoming MIDI notes inject seeds into the field: pitch maps across X, velocity across Y. "
                         "Route a MIDI track to Tendra and the field blooms where you play."));
    t.push_back (knob (id::reactAmount, at (region::pageArea, 245, 158, 34, 34), Theme::accentMustard, envPage));
    t.push_back (caption (captionId (id::reactAmount), "AMOUNT", at (region::pageArea, 236, 192, 52, 8), envPage));

    // Beside the note injection, in the gap before its amount: the other ways to stir the field.
    t.push_back (toggle (id::reactAudio, at (region::pageArea, 134, 168, 22, 22), envPage,
                         "Audio Paints: every onset in the input (a hit, a plucked note, a consonant) paints a spot into the field, "
                         "dark bassy hits to the left, bright ones to the right, louder ones lower. SENSE sets how readily it hears "
                         "them, AMOUNT their size. Works without MIDI."));
    t.push_back (aligned (caption (captionId (id::reactAudio), "AUDIO", at (region::pageArea, 156, 168, 38, 22), envPage),
                          juce::Justification::centredLeft));
    t.push_back (knob (id::rain, at (region::pageArea, 196, 158, 34, 34), Theme::accentMustard, envPage,
                       "Rain: drops spots into the field at random places, from none up to a few a second, so even a still pattern keeps growing."));
    t.push_back (caption (captionId (id::rain), "RAIN", at (region::pageArea, 190, 192, 46, 8), envPage));
}

void addMidiPage (std::vector<Row>& t)
{
    t.push_back (toggle (id::midiOutEnable, at (region::pageArea, 2, 3, 22, 20), midiPage,
                         "Send the modulation sources out as MIDI CC, so the field can drive other plugins, Max patches or hardware."));
    t.push_back (caption (captionId (id::midiOutEnable), "MIDI OUT", at (region::pageArea, 24, 3, 60, 20), midiPage));
    t.push_back (toggle (id::midiOutHighRes, at (region::pageArea, 84, 3, 22, 20), midiPage,
                         "14-bit high-resolution CC (sends an MSB/LSB pair) for smoother modulation."));
    t.push_back (caption (captionId (id::midiOutHighRes), "14-BIT", at (region::pageArea, 106, 3, 42, 20), midiPage));
    t.push_back (caption ("CH", "CH", at (region::pageArea, 148, 3, 20, 20), midiPage));
    t.push_back (makeRow (Kind::stepper, id::midiOutChan, {}, at (region::pageArea, 168, 3, 66, 20), {}, "MIDI output channel.", midiPage));

    // The numbers are the default controller numbers, shown whatever mo{r}cc holds.
    for (int r = 0; r < TendraMod::numSources; ++r)
    {
        // The sources fill two columns of seven places, 144 pixels apart and 24 pixels high, and y
        // restarts at 31 in the second column. For example, r = 9 lands in column 1 at x 146 and y
        // 31 + 24 * 2 = 79.
        const int column = r < 7 ? 0 : 1;
        const int y = 31 + 24 * (r - 7 * column);
        const auto enableId = id::midiSourceEnable (r);
        t.push_back (ofSource (toggle (enableId, at (region::pageArea, 2 + 144 * column, y, 22, 22), midiPage), r));
        // The caption shows the source's name with its default controller number.
        t.push_back (ofSource (aligned (caption (captionId (enableId), ModulationSources::name (r) + "  CC " + juce::String (ModulationSources::defaultController (r)),
                                                 at (region::pageArea, 24 + 144 * column, y, 118, 22), midiPage),
                                        juce::Justification::centredLeft),
                               r));
    }

    // The last place of the second column, under the sources.
    t.push_back (toggle (id::restartOnPlay, at (region::pageArea, 146, 175, 22, 22), midiPage,
                         "Restart on Play: when the host starts playing, the field, the scans and every module's motion start again "
                         "from the patch, so a passage sounds the same every time it plays."));
    // The y of 175 is 31 + 24 * 6, the seventh place of the second column.
    t.push_back (aligned (caption (captionId (id::restartOnPlay), "Restart on Play", at (region::pageArea, 168, 175, 118, 22), midiPage),
                          juce::Justification::centredLeft));
}

// One knob of a strip module, with its caption text.
struct ModuleKnob
{
    const char* id;
    const char* caption;
    const char* hiddenWhileSynced = nullptr; // a switch that swaps this knob for a selector
};

// One module of the effect strip: its title, its share of the width, its switch, its knobs' colour
// and its knobs in order.
struct ModuleData
{
    const char* title;
    int sixteenths;               // share of the strip's width; 0: what is left
    const char* titleAfter;       // a control the title starts after, if any
    const char* enableId;
    juce::Colour colour;
    std::vector<ModuleKnob> knobs;
};

// The fixed shares add up to 14 sixteenths. The last module, with 0, takes everything left,
// including each module's rounding remainder.
const std::vector<ModuleData>& strip()
{
    static const std::vector<ModuleData> data {
        { "FILTER", 3, nullptr, id::filterEnable, Theme::accentRose,
          { { id::filtCutoff, "CUTOFF" }, { id::filtReso, "RESO" }, { id::filtMorph, "MORPH" } } },
        { "GRANULAR", 4, nullptr, id::grainEnable, Theme::accentTeal,
          { { id::grainSize, "SIZE" }, { id::grainDensity, "DENSITY" }, { id::grainSpread, "SPREAD" }, { id::grainMix, "MIX" } } },
        { "SHIFT", 2, nullptr, id::shiftEnable, Theme::accentRose,
          { { id::shiftHz, "SHIFT" }, { id::shiftMix, "MIX" } } },
        { "SPACE", 5, id::delaySync, id::spaceEnable, Theme::accentMustard,
          { { id::delayTime, "TIME", id::delaySync }, { id::delayFeedback, "FBK" }, { id::delayMix, "DLY MIX" }, { id::reverbSize, "VERB" }, { id::reverbMix, "VRB MIX" } } },
        { "STEREO", 0, nullptr, id::stereoEnable, Theme::accentSage,
          { { id::stereoWidth, "WIDTH" }, { id::stereoPan, "PAN" } } },
    };
    return data;
}

// Each module's share of the strip is rounded down and cut from what is left.
void addStrip (std::vector<Row>& t)
{
    // The delay's tempo sync: its toggle beside the space module's switch, and the
    // division selector that stands in for the TIME knob while synced.
    const auto delaySyncPlace = at (region::effectStrip, 525, 0, 22, 22);

    auto area = region::effectStrip;
    const int stripWidth = area.getWidth();

    for (int m = 0; m < (int) strip().size(); ++m)
    {
        const auto& data = strip()[(size_t) m];
        // For example, an 803-pixel strip gives 150, 200, 100 and 250 pixels after rounding down,
        // leaving 103 for the last module instead of 100.
        const auto moduleArea = area.removeFromLeft (data.sixteenths > 0 ? stripWidth * data.sixteenths / 16 : area.getWidth());
        // placeModule supplies the module's title and switch places, and one pair for each knob:
        // the knob's bounds, then its caption's.
        const auto places = WindowLayout::placeModule (moduleArea, (int) data.knobs.size());
        // The lambda tags a copy of a row with the module's index. ControlStyle::label uses that
        // index to pick the strip's band as the colour behind a label.
        auto inModule = [m] (Row row) { row.module = m; return row; };

        auto titlePlace = places.title;
        if (data.titleAfter != nullptr)
            titlePlace = titlePlace.withLeft (delaySyncPlace.getRight() + 4).withRight (moduleArea.getRight() - 4);

        t.push_back (inModule (toggle (data.enableId, places.enable, alwaysShown)));
        t.push_back (inModule (section (data.title, titlePlace, alwaysShown)));

        for (size_t k = 0; k < data.knobs.size(); ++k)
        {
            const auto& knobData = data.knobs[k];
            auto row = inModule (knob (knobData.id, places.knobs[k].first, data.colour, alwaysShown));
            // A knob naming a sync switch is shown only while that switch is off.
            t.push_back (knobData.hiddenWhileSynced != nullptr ? shownWhen (row, knobData.hiddenWhileSynced, false) : row);
            t.push_back (inModule (caption (captionId (knobData.id), knobData.caption, places.knobs[k].second, alwaysShown)));
        }
    }

    // The sync switch and the division selector are added after all the modules, without inModule,
    // so they carry no module index.
    t.push_back (toggle (id::delaySync, delaySyncPlace, alwaysShown, "Sync delay time to host tempo", Theme::accentMustard));
    t.push_back (shownWhen (aligned (selector (id::delayDiv, at (region::effectStrip, 496, 36, 60, 22), alwaysShown), juce::Justification::centred),
                            id::delaySync, true));
}

std::vector<Row> buildRows()
{
    // BoundControls adds components in this order, so where places overlap, later rows sit above
    // earlier ones.
    std::vector<Row> t;
    addFrame (t);
    addProbesPage (t);
    addEdgesPage (t);
    addScanPage (t);
    addEnvPage (t);
    addMidiPage (t);
    addStrip (t);
    return t;
}
}

const std::vector<Row>& rows()
{
    // A function-local static is initialised once on the first call, with thread-safe
    // initialisation in C++11 and later; every call after that returns the same table.
    static const std::vector<Row> table = buildRows();
    return table;
}
}
