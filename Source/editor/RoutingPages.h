#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

#include "editor/ControlTable.h"
#include "editor/EnvMeter.h"

class FieldView;
class TendraAudioProcessor;

/** The tab bar and the five routing pages behind it: which controls each page shows, the
    sync swaps (a scan's division selector for its rate knob, the delay's for TIME, while
    their sync switches are on, followed as the parameters change), the pages' own widgets
    (the envelope meter, each scan's Draw and Clr) and the source rows under the mouse.
    Membership comes from the table's rows; the field view is the only record of the
    scan armed for drawing, and the Draw buttons show it. Message thread. */
class RoutingPages
{
public:
    RoutingPages (TendraAudioProcessor&, juce::Component& canvas, FieldView&);
    ~RoutingPages();

    /** Finds the table's page controls and swapped controls on the canvas and shows the
        first page. Call once, when every control is on the canvas. */
    void showFirstPage();

    /** Shows page 0..4 (PROBES, EDGES, SCAN, ENV, MIDI); leaving SCAN disarms drawing. */
    void setTab (int page);
    int getCurrentTab() const noexcept { return currentTab; }

    /** The source whose row on the current page lies under a point of the canvas; -1 for none. */
    int sourceRowAt (juce::Point<int>) const;

private:
    /** A switch whose position swaps controls. */
    struct SyncSwitch
    {
        juce::String id;
        bool on = false;
        std::unique_ptr<juce::ParameterAttachment> follower;
    };

    /** A control on one page, or swapped by a sync switch, or both. */
    struct Member
    {
        juce::Component* component;
        const ControlTable::Row* row;
        int syncSwitch; // index into syncSwitches, -1 for none
    };

    void addMembers (const std::vector<ControlTable::Row>&);
    void updateVisibility();
    void drawClicked (int scan);
    void showArmedScan (int scan);

    TendraAudioProcessor& processor;
    juce::Component& canvas;
    FieldView& fieldView;

    std::array<juce::TextButton, ControlTable::numPages> tabs;
    EnvMeter envMeter;
    std::array<juce::TextButton, 3> drawButtons, clearButtons;

    std::vector<SyncSwitch> syncSwitches;
    std::vector<Member> members;
    int currentTab = 0;

    JUCE_DECLARE_NON_COPYABLE (RoutingPages)
};
