#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <utility>
#include <vector>

#include "editor/BoundControls.h"
#include "editor/ControlValues.h"
#include "editor/FieldControls.h"
#include "editor/FieldView.h"
#include "editor/HeaderControls.h"
#include "editor/HeaderType.h"
#include "editor/MidiLearnMenus.h"
#include "editor/ModulationBar.h"
#include "editor/ModulationDisplay.h"
#include "editor/PresetMenu.h"
#include "editor/RoutingPages.h"
#include "editor/TendraLook.h"

class TendraAudioProcessor;

/** The whole user interface on its flat 920 x 600 logical canvas: the painted backdrop
    and, each a room of its own, the field view, the header's preset menu and controls,
    the field's controls, the routing pages, the table's bound controls and their MIDI
    learn menus. Every control and widget is a child of this canvas, placed at its table
    row's bounds. A 66 ms timer keeps the history buttons, the snapshot buttons, the
    modulation display and MIDI learn in step with the processor; hovering a source's row on a page, or a probe in the field view,
    outlines the control that source moves. */
class TendraContent : public juce::Component,
                      private juce::Timer
{
public:
    explicit TendraContent (TendraAudioProcessor&);
    ~TendraContent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Shows page 0..4 (PROBES, EDGES, SCAN, ENV, MIDI); leaving SCAN disarms drawing. */
    void setTab (int page) { pages.setTab (page); }
    int getCurrentTab() const noexcept { return pages.getCurrentTab(); }

    /** The 66 ms tick: the history and snapshot buttons and the modulation shown on the
        modulated controls (only controls whose line changed repaint). */
    void timerCallback() override;

    /** The source whose row on the current page lies under a point of the canvas; -1 for none. */
    int sourceRowAt (juce::Point<int> position) const { return pages.sourceRowAt (position); }

    /** Outlines the control that source (0..12) moves; -1 outlines nothing. */
    void setHoveredSource (int source) { modulation.setHoveredSource (source); }
    int getHoveredSource() const noexcept { return modulation.getHoveredSource(); }

    /** The "Volume" gain bar beside the stereo module's title. */
    ModulationBar& getVolumeBar() noexcept { return volumeBar; }

    // Hover over the rows of the pages: the content listens to all its children's moves.
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    /** Sets parameter id from a plain value, as the processor's setParam does; an ID
        that names no parameter does nothing. */
    void setParamValue (const juce::String& id, float value);

    FieldView& getFieldView() noexcept { return fieldView; }

    /** The knobs' and sliders' value popups. */
    ControlValues& getControlValues() noexcept { return values; }

    /** Tendra's look, which the canvas and every child use; the editor sets it too. */
    TendraLook& getLook() noexcept { return look; }

    /** Called with the scale picked from the header's size menu (0.75 .. 2). */
    std::function<void (double)> onScaleChosen;

    //==============================================================================
    // Presets (PresetMenu)
    static constexpr int firstUserPresetId = PresetMenu::firstUserPresetId, savePresetId = PresetMenu::savePresetId,
                         deletePresetId = PresetMenu::deletePresetId, showFolderId = PresetMenu::showFolderId;

    void refreshPresetMenu() { presets.refresh(); }
    juce::String saveUserPreset (const juce::String& name) { return presets.saveUserPreset (name); }
    bool loadUserPreset (const UserPresets::Entry& entry) { return presets.loadUserPreset (entry); }
    juce::String deleteCurrentUserPreset() { return presets.deleteCurrentUserPreset(); }
    const juce::String& getLastMessage() const noexcept { return presets.getLastMessage(); }

    //==============================================================================
    // The header (HeaderControls)

    /** Escape ends MIDI learning; Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo. */
    bool keyPressed (const juce::KeyPress& key) override { return learning.keyPressed (key) || header.keyPressed (key); }

    /** The controls' right-click menus and MIDI learn (MidiLearnMenus). */
    MidiLearnMenus& getMidiLearn() noexcept { return learning; }

    /** Shows the window's scale on the size button. */
    void showScale (double scale) { header.showScale (scale); }

    static juce::PopupMenu scaleMenu (double currentScale) { return HeaderControls::scaleMenu (currentScale); }
    const juce::Image& getLogo() const noexcept { return logo; }

private:
    void hoverAt (const juce::MouseEvent&);
    bool isPlaced (const juce::Component*) const;
    void closePopups();

    TendraAudioProcessor& processor;
    HeaderType headerType;
    juce::Image logo;

    // Before the rooms: every widget and popup draws with it, so it goes last.
    TendraLook look;

    // The rooms, in the order their widgets are stacked on the canvas.
    FieldView fieldView;
    PresetMenu presets;
    HeaderControls header;
    FieldControls fieldControls;
    RoutingPages pages;
    BoundControls controls;
    MidiLearnMenus learning;
    ModulationBar volumeBar;
    ModulationDisplay modulation;
    ControlValues values; // its popup over everything else

    // Every control and widget with its place, from the table.
    std::vector<std::pair<juce::Component*, juce::Rectangle<int>>> places;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TendraContent)
};
