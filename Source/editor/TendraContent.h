#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "editor/ControlTable.h"
#include "editor/EnvMeter.h"
#include "editor/FieldView.h"
#include "editor/HeaderType.h"
#include "editor/HistoryButton.h"
#include "editor/ModulatedSlider.h"
#include "editor/ModulationBar.h"
#include "editor/ModulationReadout.h"
#include "editor/MorphSlotButton.h"
#include "editor/SelectorLook.h"
#include "editor/WindowLayout.h"
#include "field/FieldPatterns.h"
#include "presets/UserPresets.h"

class TendraAudioProcessor;

/** The whole user interface on its 920 x 600 logical canvas: the painted backdrop, the
    field view, the header and morph controls, the five routing pages behind the tab
    bar and the effect strip. Parameter controls come from ControlTable and are bound
    by the framework's attachments; the buttons that act (presets, random, reseed,
    patterns, snapshots, tabs, scan drawing) are members of their own. A 66 ms timer
    keeps the sync swaps, the snapshot buttons and the modulation shown on the
    modulated controls in step with the processor. Hovering a source's row on a page,
    or a probe in the field view, outlines the control that source moves. */
class TendraContent : public juce::Component,
                      private juce::Timer
{
public:
    explicit TendraContent (TendraAudioProcessor&);
    ~TendraContent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Shows page 0..4 (PROBES, EDGES, SCAN, ENV, MIDI); leaving SCAN disarms drawing. */
    void setTab (int page);
    int getCurrentTab() const noexcept { return currentTab; }

    /** Shows a scan's division selector instead of its rate knob while the scan is
        synced (SCAN page only), and the delay's selector instead of TIME. */
    void updateSyncSwaps();

    /** The 66 ms tick: sync swaps, the snapshot buttons' filled dots, and the modulation
        lines of the controls whose targets move (only controls whose line changed repaint). */
    void timerCallback() override;

    /** The source whose row on the current page lies under a point of the canvas; -1 for none. */
    int sourceRowAt (juce::Point<int>) const;

    /** Outlines the control that source (0..12) moves; -1 outlines nothing. */
    void setHoveredSource (int source);
    int getHoveredSource() const noexcept { return hoveredSource; }

    /** The "Volume" gain bar beside the stereo module's title. */
    ModulationBar& getVolumeBar() noexcept { return volumeBar; }

    // Hover over the rows of the pages: the content listens to all its children's moves.
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    /** Sets parameter id from a plain value, as the processor's setParam does; an ID
        that names no parameter does nothing. */
    void setParamValue (const juce::String& id, float value);

    void styleLabel (juce::Label&, const juce::String& text, juce::Colour);
    void styleSection (juce::Label&, const juce::String& text);

    FieldView& getFieldView() noexcept { return fieldView; }

    /** Called with the scale picked from the header's size menu (0.75 .. 2). */
    std::function<void (double)> onScaleChosen;

    //==============================================================================
    // Presets. The header's menu lists the factory presets, then the user's own, then
    // "Save preset...", "Delete preset..." and "Show presets folder"; it reads the
    // presets folder anew each time it opens.

    /** Item ids of the preset menu's own entries; factory presets are 1.., the user's
        firstUserPresetId.. in the order listed. */
    static constexpr int firstUserPresetId = 101, savePresetId = 1001, deletePresetId = 1002, showFolderId = 1003;

    /** Fills the preset menu as it opens. */
    void refreshPresetMenu();

    /** Saves the patch as the user's preset of that name, replacing one of the same name.
        Returns the problem, empty on success. */
    juce::String saveUserPreset (const juce::String& name);

    /** Loads a user preset (one step of the history); a file that is no Tendra preset
        leaves the patch as it was and says so. */
    bool loadUserPreset (const UserPresets::Entry&);

    /** Deletes the user preset chosen last. Returns the problem, empty on success. */
    juce::String deleteCurrentUserPreset();

    /** The last thing the panel had to tell the user (a preset that cannot be read or
        saved); shown in a message box while the window is on screen. */
    const juce::String& getLastMessage() const noexcept { return lastMessage; }

    /** Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo. */
    bool keyPressed (const juce::KeyPress&) override;

    /** Shows the window's scale on the size button. */
    void showScale (double scale);

    /** The size menu: 75 % to 200 %, the item nearest the current scale ticked; item ids
        are the percentages. */
    static juce::PopupMenu scaleMenu (double currentScale);
    const juce::Image& getLogo() const noexcept { return logo; }

private:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;

    /** A control built from a table row. */
    struct Control
    {
        std::unique_ptr<juce::Component> component;
        const ControlTable::Row* row;
    };

    /** A control shown only while its sync switch is on (or off), and only on its page. */
    struct SyncShown
    {
        juce::Component* component;
        std::atomic<float>* sync;
        bool whenSynced;
        int page;
    };

    /** One effect module's parts, for layoutModule. */
    struct StripModule
    {
        juce::Label* title = nullptr;
        juce::ToggleButton* enable = nullptr;
        std::vector<WindowLayout::ModuleKnob> knobs;
        juce::Component* titleAfter = nullptr;
    };

    void buildHeader();
    void buildFieldAndMorphRows();
    void buildTabsAndPageWidgets();
    void buildTableControls();
    juce::Component* makeControl (const ControlTable::Row&);
    void addActionButton (juce::TextButton&, const juce::String& id, const juce::String& text,
                          juce::Colour face, juce::Colour textColour, std::function<void()> onClick);
    void addSelector (juce::ComboBox&, const juce::String& id, const juce::String& placeholder,
                      const juce::StringArray& items, std::function<void()> onChange);
    void drawClicked (int scan);
    void presetChosen();
    void askForPresetName();
    void askToDeletePreset();
    void tell (const juce::String& title, const juce::String& message);
    void showChosenPreset();
    void updateHistoryButtons();
    void hoverAt (const juce::MouseEvent&);
    void updateModulation();
    void applyHighlight();
    void placeVolumeBar();

    TendraAudioProcessor& processor;
    HeaderType headerType;

    FieldView fieldView;

    // Header
    juce::Image logo;
    /** A combo box that lets its owner fill it the moment it opens. */
    struct PresetSelector : juce::ComboBox
    {
        std::function<void()> onOpening;

        void showPopup() override
        {
            if (onOpening)
                onOpening();
            juce::ComboBox::showPopup();
        }
    };

    PresetSelector presetSelector;
    std::vector<UserPresets::Entry> listedUserPresets; // as the menu shows them
    juce::String chosenPresetName;                      // shown while no item is selected
    juce::File chosenUserPreset;                        // what "Delete preset..." deletes
    juce::String lastMessage;
    HistoryButton undoButton { HistoryButton::Direction::back };
    HistoryButton redoButton { HistoryButton::Direction::forward };
    juce::TextButton randomButton;
    juce::TextButton scaleButton;
    double shownScale = 1.0;
    std::array<juce::ToggleButton, 4> locks; // F, R, E, M

    // Field row, reseed, morph row
    juce::ComboBox patternSelector;
    juce::TextButton reseedButton;
    std::array<MorphSlotButton, 2> slots;

    // Tab bar and the pages' own widgets
    std::array<juce::TextButton, ControlTable::numPages> tabs;
    int currentTab = 0;
    EnvMeter envMeter;
    std::array<juce::TextButton, 3> drawButtons, clearButtons;

    // The table's selectors use it; it must outlive them.
    SelectorLook selectorLook;

    // The table's controls, then their attachments, which must go first.
    std::vector<Control> controls;
    std::vector<std::unique_ptr<SliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<ButtonAttachment>> buttonAttachments;
    std::vector<std::unique_ptr<ComboBoxAttachment>> comboAttachments;

    std::array<std::vector<juce::Component*>, ControlTable::numPages> pageMembers;
    std::vector<SyncShown> syncShown;
    std::vector<StripModule> strip;

    // What moves the modulated controls, and the controls it moves by target slot.
    ModulationReadout readout;
    std::array<ModulatedSlider*, TendraMod::numTargets> modulated {};
    ModulationBar volumeBar;

    /** A source's row on its page, as wide as the page. */
    struct SourceRow
    {
        int page;
        int source;
        juce::Rectangle<int> area;
    };
    std::vector<SourceRow> sourceRows;
    int hoveredSource = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TendraContent)
};
