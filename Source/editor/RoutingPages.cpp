/*
 * Drives the routing area's page tabs and the scan paths' draw and clear buttons on the shared
 * canvas. showFirstPage collects the canvas children named in ControlTable's rows into members.
 * Rows that swap with a sync parameter get an index into syncSwitches. updateVisibility shows a
 * member only when it is on the current page and its switch matches the row. Draw buttons arm a
 * scan in the FieldView, whose callback lights the matching button.
 */
#include "editor/RoutingPages.h"

#include "editor/ControlStyle.h"
#include "editor/FieldView.h"
#include "editor/Theme.h"
#include "processor/PluginProcessor.h"

RoutingPages::RoutingPages (TendraAudioProcessor& p, juce::Component& c, FieldView& view)
    : processor (p), canvas (c), fieldView (view), envMeter (p)
{
    for (int k = 0; k < ControlTable::numPages; ++k)
    {
        auto& tab = tabs[(size_t) k];
        ControlStyle::actionButton (tab, ControlTable::widget ("tab" + juce::String (k)), Theme::surface, Theme::textSecondary);
        tab.onClick = [this, k] { setTab (k); };
        canvas.addAndMakeVisible (tab);
    }

    ControlStyle::widget (envMeter, ControlTable::widget ("envMeter"));
    canvas.addAndMakeVisible (envMeter);

    for (int k = 0; k < (int) drawButtons.size(); ++k)
    {
        auto& draw = drawButtons[(size_t) k];
        ControlStyle::actionButton (draw, ControlTable::widget ("draw" + juce::String (k)), Theme::surface, Theme::textSecondary);
        draw.setColour (juce::TextButton::buttonOnColourId, Theme::accentTeal);
        draw.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
        draw.onClick = [this, k] { drawClicked (k); };
        canvas.addAndMakeVisible (draw);

        auto& clear = clearButtons[(size_t) k];
        ControlStyle::actionButton (clear, ControlTable::widget ("clear" + juce::String (k)), Theme::surface, Theme::textSecondary);
        clear.onClick = [this, k]
        {
            const PatchAction step (processor, "Clear Scan " + juce::String (k + 1));
            processor.clearScanPath (k);
        };
        canvas.addAndMakeVisible (clear);
    }

    // The callback captures this, which is why the destructor clears it.
    fieldView.onArmedScanChanged = [this] (int scan) { showArmedScan (scan); };
}

RoutingPages::~RoutingPages()
{
    fieldView.onArmedScanChanged = nullptr;
}

void RoutingPages::showFirstPage()
{
    // A row whose component is not yet on the canvas is skipped for good, so this must run after
    // the controls have been added.
    addMembers (ControlTable::rows());
    addMembers (ControlTable::widgets());

    // Each follower sets its switch's state at once, then on every change (a host's
    // from another thread arrives on the message thread).
    for (size_t s = 0; s < syncSwitches.size(); ++s)
    {
        auto& sync = syncSwitches[s];
        if (auto* parameter = processor.apvts.getParameter (sync.id))
        {
            sync.follower = std::make_unique<juce::ParameterAttachment> (*parameter, [this, s] (float value)
            {
                syncSwitches[s].on = value > 0.5f;
                updateVisibility();
            });
            sync.on = parameter->getValue() > 0.5f;
        }
    }

    setTab (0);
}

void RoutingPages::addMembers (const std::vector<ControlTable::Row>& rows)
{
    for (const auto& row : rows)
    {
        // Rows shown on every page with no sync switch never change visibility, so they are left
        // out of members.
        if (row.page == ControlTable::alwaysShown && row.syncId.isEmpty())
            continue;

        auto* component = canvas.findChildWithID (row.id);
        if (component == nullptr)
            continue;

        int syncSwitch = -1;

        if (row.syncId.isNotEmpty())
        {
            auto known = std::find_if (syncSwitches.begin(), syncSwitches.end(), [&row] (const SyncSwitch& s) { return s.id == row.syncId; });
            // Rows with the same syncId share one entry. New entries are appended, so indices
            // already stored stay valid.
            if (known == syncSwitches.end())
                known = syncSwitches.insert (syncSwitches.end(), SyncSwitch { row.syncId, false, nullptr });
            syncSwitch = (int) std::distance (syncSwitches.begin(), known);
        }

        // A pointer to the row is kept, so the vectors ControlTable returns must outlive this
        // object.
        members.push_back ({ component, &row, syncSwitch });
    }
}

void RoutingPages::setTab (int page)
{
    // Out-of-range pages are clamped: with 4 pages, setTab (7) shows page 3.
    currentTab = juce::jlimit (0, ControlTable::numPages - 1, page);

    for (size_t k = 0; k < tabs.size(); ++k)
    {
        const bool active = (int) k == currentTab;
        tabs[k].setColour (juce::TextButton::buttonColourId, active ? Theme::accentRose : Theme::surface);
        tabs[k].setColour (juce::TextButton::textColourOffId, active ? juce::Colours::white : Theme::textSecondary);
    }

    updateVisibility();

    // Leaving the scan page disarms drawing, so the field does not stay armed while its draw
    // buttons are hidden.
    if (currentTab != ControlTable::scanPage)
        fieldView.disarm();
}

void RoutingPages::updateVisibility()
{
    for (const auto& member : members)
    {
        const bool onPage = member.row->page == ControlTable::alwaysShown || member.row->page == currentTab;
        // A row without a switch always passes; a swapped row shows only while its switch's state
        // equals shownWhenSynced.
        const bool swappedIn = member.syncSwitch < 0 || syncSwitches[(size_t) member.syncSwitch].on == member.row->shownWhenSynced;
        member.component->setVisible (onPage && swappedIn);
    }
}

int RoutingPages::sourceRowAt (juce::Point<int> position) const
{
    // Rows on other pages never match, so the same area can serve different sources on different
    // pages.
    for (const auto& r : ControlTable::sourceRows())
        if (r.page == currentTab && r.area.contains (position))
            return r.source;

    return -1;
}

void RoutingPages::drawClicked (int scan)
{
    // Clicking the armed scan's button again disarms it; any other button arms its own scan.
    if (fieldView.getArmedScan() == scan)
        fieldView.disarm();
    else
        fieldView.armScan (scan);
}

void RoutingPages::showArmedScan (int scan)
{
    // The buttons follow FieldView's armed scan rather than the click, so they stay right when
    // setTab disarms; with scan -1 every button goes off.
    for (size_t k = 0; k < drawButtons.size(); ++k)
        drawButtons[k].setToggleState ((int) k == scan, juce::dontSendNotification);
}
