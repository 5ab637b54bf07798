#include "editor/TendraContent.h"

#include <BinaryData.h>

#include <algorithm>
#include <cmath>

#include "editor/Backdrop.h"
#include "editor/Theme.h"
#include "editor/TypedNumberSlider.h"
#include "editor/WindowLayout.h"
#include "presets/TendraPresets.h"
#include "processor/PluginProcessor.h"
#include "state/ParameterIds.h"

using ControlTable::Kind;

namespace
{
const juce::Colour white { 0xffffffff };

void styleSelector (juce::ComboBox& box)
{
    box.setColour (juce::ComboBox::backgroundColourId, Theme::surface);
    box.setColour (juce::ComboBox::textColourId, Theme::textPrimary);
    box.setColour (juce::ComboBox::outlineColourId, Theme::border);
    box.setColour (juce::ComboBox::arrowColourId, Theme::textSecondary);
}

void styleKnob (juce::Slider& knob, juce::Colour colour)
{
    knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.setColour (juce::Slider::rotarySliderFillColourId, colour);
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, Theme::knobTrack);
    knob.setColour (juce::Slider::thumbColourId, Theme::knobIndicator);
}

void styleSlider (juce::Slider& slider, const ControlTable::Row& row)
{
    switch (row.kind)
    {
        case Kind::knob:
            styleKnob (slider, row.colour);
            break;
        case Kind::slider:
            slider.setSliderStyle (juce::Slider::LinearHorizontal);
            slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            slider.setColour (juce::Slider::trackColourId, Theme::accentTeal.withAlpha ((juce::uint8) 0xb2));
            slider.setColour (juce::Slider::backgroundColourId, Theme::knobTrack);
            break;
        default: // the MIDI channel box
            slider.setSliderStyle (juce::Slider::IncDecButtons);
            slider.setTextBoxStyle (juce::Slider::TextBoxLeft, false, 30, 18);
            slider.setColour (juce::Slider::textBoxTextColourId, Theme::textPrimary);
            slider.setColour (juce::Slider::textBoxOutlineColourId, Theme::border);
            break;
    }
}
}

TendraContent::TendraContent (TendraAudioProcessor& p)
    : processor (p), fieldView (p), envMeter (p), readout (p)
{
    logo = juce::ImageCache::getFromMemory (BinaryData::ostrand_icon_png, BinaryData::ostrand_icon_pngSize);
    fieldView.setComponentID ("fieldView");
    fieldView.setTitle ("Field");
    addAndMakeVisible (fieldView);

    buildHeader();
    buildFieldAndMorphRows();
    buildTabsAndPageWidgets();
    buildTableControls();

    volumeBar.setComponentID ("volumeBar");
    volumeBar.setTitle ("Volume");
    volumeBar.describeModulation = [this] { return readout.describe (TendraMod::volume); };
    addAndMakeVisible (volumeBar);

    fieldView.onProbeHover = [this] (int probe) { setHoveredSource (probe); };
    addMouseListener (this, true);

    setTab (0);
    setWantsKeyboardFocus (true); // for undo and redo from the keyboard
    startTimer (66);
}

TendraContent::~TendraContent()
{
    removeMouseListener (this);
}

void TendraContent::buildHeader()
{
    presetSelector.setComponentID ("preset");
    presetSelector.setTitle ("Preset");
    presetSelector.setTextWhenNothingSelected ("Preset");
    styleSelector (presetSelector);
    presetSelector.onOpening = [this] { refreshPresetMenu(); };
    presetSelector.onChange = [this] { presetChosen(); };
    addAndMakeVisible (presetSelector);
    refreshPresetMenu();

    for (auto* button : { &undoButton, &redoButton })
    {
        const bool back = button == &undoButton;
        button->setComponentID (back ? "undo" : "redo");
        button->setTitle (back ? "Undo" : "Redo");
        button->onClick = [this, back]
        {
            if (back ? processor.undo() : processor.redo())
                updateHistoryButtons();
        };
        addAndMakeVisible (*button);
    }

    updateHistoryButtons();

    addActionButton (randomButton, "random", "RANDOM", Theme::surface, Theme::accentRose, [this]
    {
        const TendraAudioProcessor::PatchAction step (processor, "Random");
        processor.randomizePatch (locks[0].getToggleState(), locks[1].getToggleState(),
                                  locks[2].getToggleState(), locks[3].getToggleState());
    });
    randomButton.setTooltip ("Grow a fresh patch: a new field, routing and effects. Use the F / R / E / M locks to keep a section across rerolls.");

    addActionButton (scaleButton, "scale", "100%", Theme::surface, Theme::textSecondary, [this]
    {
        scaleMenu (shownScale).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&scaleButton),
                                              [safe = juce::Component::SafePointer<TendraContent> (this)] (int percent)
                                              {
                                                  if (safe != nullptr && percent > 0 && safe->onScaleChosen)
                                                      safe->onScaleChosen (percent / 100.0);
                                              });
    });
    scaleButton.setTitle ("Window size");
    scaleButton.setTooltip ("Window size: 75 % to 200 %, remembered for every Tendra window");

    const char* letters[] { "F", "R", "E", "M" };
    const char* names[] { "Lock field", "Lock routing", "Lock effects", "Lock morph" };
    const char* tips[] { "Lock the field (Feed/Kill/Flow + pattern) across rerolls.",
                         "Lock the routing (probes, edges, scans, proximity, envelope) across rerolls.",
                         "Lock the effects across rerolls.",
                         "Lock the morph (enable + amount) across rerolls. Snapshots are always kept." };

    for (size_t i = 0; i < locks.size(); ++i)
    {
        locks[i].setComponentID (juce::String ("lock") + letters[i]);
        locks[i].setTitle (names[i]);
        locks[i].setTooltip (tips[i]);
        addAndMakeVisible (locks[i]);
    }
}

void TendraContent::buildFieldAndMorphRows()
{
    addActionButton (reseedButton, "reseed", "Reseed", Theme::surfaceRaised, Theme::textPrimary,
                     [this] { processor.requestReseed(); });

    for (int s = 0; s < (int) slots.size(); ++s)
    {
        auto& b = slots[(size_t) s];
        const juce::String letter = s == 0 ? "A" : "B";
        b.setButtonText (letter);
        b.setComponentID ("snapshot" + letter);
        b.setTitle ("Snapshot " + letter);
        b.setTooltip ("Click: capture the current field into snapshot " + letter + " (overwrites). Right-click or Alt-click: clear it.");
        b.onCapture = [this, s, letter]
        {
            processor.recordStep ("Capture Snapshot " + letter);
            processor.snapshots.requestCapture (s);
        };
        b.onClear = [this, s, letter]
        {
            processor.recordStep ("Clear Snapshot " + letter);
            processor.snapshots.requestClear (s);
        };
        addAndMakeVisible (b);
    }

    juce::StringArray patternNames;
    for (const auto& pattern : FieldPatterns::all)
        patternNames.add (pattern.name);

    // A pattern moves feed and kill only; the field evolves on from what it shows.
    addSelector (patternSelector, "pattern", "Pattern", patternNames, [this]
    {
        const int i = patternSelector.getSelectedItemIndex();
        if (i >= 0 && i < (int) FieldPatterns::all.size())
        {
            const TendraAudioProcessor::PatchAction step (processor, juce::String ("Pattern: ") + FieldPatterns::all[(size_t) i].name);
            setParamValue (ParamId::feed, FieldPatterns::all[(size_t) i].feed);
            setParamValue (ParamId::kill, FieldPatterns::all[(size_t) i].kill);
        }
    });
}

void TendraContent::buildTabsAndPageWidgets()
{
    const char* tabNames[] { "PROBES", "EDGES", "SCAN", "ENV", "MIDI" };
    for (int k = 0; k < ControlTable::numPages; ++k)
        addActionButton (tabs[(size_t) k], "tab" + juce::String (k), tabNames[k], Theme::surface, Theme::textSecondary,
                         [this, k] { setTab (k); });

    envMeter.setComponentID ("envMeter");
    envMeter.setTitle ("Input envelope");
    addAndMakeVisible (envMeter);
    pageMembers[ControlTable::envPage].push_back (&envMeter);

    for (int k = 0; k < (int) drawButtons.size(); ++k)
    {
        const juce::String scan (k + 1);
        auto& draw = drawButtons[(size_t) k];
        addActionButton (draw, "draw" + juce::String (k), "Draw", Theme::surface, Theme::textSecondary, [this, k] { drawClicked (k); });
        draw.setClickingTogglesState (true);
        draw.setColour (juce::TextButton::buttonOnColourId, Theme::accentTeal);
        draw.setColour (juce::TextButton::textColourOnId, white);
        draw.setTitle ("Draw scan " + scan);
        draw.setTooltip ("Arm, then drag on the field to draw this scan's path");

        auto& clear = clearButtons[(size_t) k];
        addActionButton (clear, "clear" + juce::String (k), "Clr", Theme::surface, Theme::textSecondary,
                         [this, k]
                         {
                             processor.recordStep ("Clear Scan " + juce::String (k + 1));
                             processor.clearScanPath (k);
                         });
        clear.setTitle ("Clear scan " + scan);

        pageMembers[ControlTable::scanPage].push_back (&draw);
        pageMembers[ControlTable::scanPage].push_back (&clear);
    }
}

void TendraContent::addActionButton (juce::TextButton& button, const juce::String& id, const juce::String& text,
                                     juce::Colour face, juce::Colour textColour, std::function<void()> onClick)
{
    button.setComponentID (id);
    button.setButtonText (text);
    button.setTitle (text);
    button.setColour (juce::TextButton::buttonColourId, face);
    button.setColour (juce::TextButton::textColourOffId, textColour);
    button.onClick = std::move (onClick);
    addAndMakeVisible (button);
}

// The header's selectors show a placeholder until the user picks an item; nothing
// binds them, so they never follow a change made elsewhere.
void TendraContent::addSelector (juce::ComboBox& box, const juce::String& id, const juce::String& placeholder,
                                 const juce::StringArray& items, std::function<void()> onChange)
{
    box.setComponentID (id);
    box.setTitle (placeholder);
    box.addItemList (items, 1);
    box.setTextWhenNothingSelected (placeholder);
    styleSelector (box);
    box.onChange = std::move (onChange);
    addAndMakeVisible (box);
}

void TendraContent::buildTableControls()
{
    for (const auto& row : ControlTable::rows())
    {
        auto* component = makeControl (row);
        component->setComponentID (row.id);

        if (auto* parameter = processor.apvts.getParameter (row.id))
            component->setTitle (parameter->getName (64));

        if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (component); client != nullptr && row.tooltip.isNotEmpty())
        {
            client->setTooltip (row.tooltip);
            component->setHelpText (row.tooltip);
        }

        if (row.syncId.isNotEmpty())
            syncShown.push_back ({ component, processor.apvts.getRawParameterValue (row.syncId), row.shownWhenSynced, row.page });
        else if (row.page != ControlTable::alwaysShown)
            pageMembers[(size_t) row.page].push_back (component);

        if (row.module >= 0)
        {
            if ((int) strip.size() <= row.module)
                strip.resize ((size_t) row.module + 1);

            auto& module = strip[(size_t) row.module];
            if (row.kind == Kind::toggle)
                module.enable = static_cast<juce::ToggleButton*> (component);
            else if (row.kind == Kind::section)
                module.title = static_cast<juce::Label*> (component);
            else if (row.kind == Kind::knob)
                module.knobs.push_back ({ component, nullptr });
            else if (row.kind == Kind::caption && ! module.knobs.empty())
                module.knobs.back().second = component;
        }
    }

    const auto& modules = ControlTable::modules();
    for (size_t m = 0; m < strip.size() && m < modules.size(); ++m)
        if (modules[m].titleAfter.isNotEmpty())
            strip[m].titleAfter = findChildWithID (modules[m].titleAfter);
}

// Builds, styles, adds and binds the control of one row; returns it.
juce::Component* TendraContent::makeControl (const ControlTable::Row& row)
{
    auto& tree = processor.apvts;
    std::unique_ptr<juce::Component> made;

    switch (row.kind)
    {
        case Kind::knob:
        case Kind::slider:
        case Kind::stepper:
        {
            const int target = ModulationReadout::targetOf (row.id);
            std::unique_ptr<juce::Slider> slider;

            if (target != TendraMod::none)
            {
                auto moved = std::make_unique<ModulatedSlider> (target);
                moved->describeModulation = [this, target] { return readout.describe (target); };
                modulated[(size_t) target] = moved.get();
                slider = std::move (moved);
            }
            else if (row.kind == Kind::stepper)
            {
                // The channel box can be typed into: it reads numbers safely.
                slider = std::make_unique<TypedNumberSlider>();
            }
            else
            {
                slider = std::make_unique<juce::Slider>();
            }

            styleSlider (*slider, row);
            addAndMakeVisible (*slider);
            sliderAttachments.push_back (std::make_unique<SliderAttachment> (tree, row.id, *slider));
            made = std::move (slider);
            break;
        }
        case Kind::selector:
        {
            auto box = std::make_unique<juce::ComboBox>();
            if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (row.id)))
                box->addItemList (choice->choices, 1);
            if (row.justification.getFlags() != 0)
                box->setJustificationType (row.justification);
            styleSelector (*box);
            box->setLookAndFeel (&selectorLook);
            addAndMakeVisible (*box);
            comboAttachments.push_back (std::make_unique<ComboBoxAttachment> (tree, row.id, *box));
            made = std::move (box);
            break;
        }
        case Kind::toggle:
        {
            auto toggle = std::make_unique<juce::ToggleButton> (row.text);
            if (! row.colour.isTransparent())
                toggle->setColour (juce::ToggleButton::tickColourId, row.colour);
            if (row.text.isNotEmpty())
                toggle->setColour (juce::ToggleButton::textColourId, Theme::textSecondary);
            addAndMakeVisible (*toggle);
            buttonAttachments.push_back (std::make_unique<ButtonAttachment> (tree, row.id, *toggle));
            made = std::move (toggle);
            break;
        }
        case Kind::caption:
        case Kind::section:
        {
            auto label = std::make_unique<juce::Label>();
            if (row.kind == Kind::caption)
                styleLabel (*label, row.text, row.colour);
            else
                styleSection (*label, row.text);
            if (row.justification.getFlags() != 0)
                label->setJustificationType (row.justification);
            made = std::move (label);
            break;
        }
    }

    controls.push_back ({ std::move (made), &row });
    return controls.back().component.get();
}

void TendraContent::styleLabel (juce::Label& label, const juce::String& text, juce::Colour colour)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, colour);
    label.setFont (juce::Font (11.0f, juce::Font::bold));
    addAndMakeVisible (label);
}

void TendraContent::styleSection (juce::Label& label, const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centredLeft);
    label.setColour (juce::Label::textColourId, Theme::textSecondary);
    label.setFont (juce::Font (12.0f, juce::Font::bold));
    addAndMakeVisible (label);
}

void TendraContent::paint (juce::Graphics& g)
{
    Backdrop::paint (g, getWidth(), getHeight(), logo, headerType);
}

void TendraContent::resized()
{
    using namespace WindowLayout;

    randomButton.setBounds (at (headerControls, 596, 0, 70, 24));
    undoButton.setBounds (at (headerControls, 544, 0, 24, 24));
    redoButton.setBounds (at (headerControls, 570, 0, 24, 24));
    scaleButton.setBounds (at (headerControls, 832, 2, 40, 20));
    presetSelector.setBounds (at (headerControls, 674, 0, 150, 24));
    fieldView.setBounds (field);

    for (int k = 0; k < (int) tabs.size(); ++k)
        tabs[(size_t) k].setBounds (at (tabBar, tabPitch * k, 0, k == 4 ? 58 : 55, tabBar.getHeight()));

    patternSelector.setBounds (at (fieldControls, 62, 3, 226, 22));

    for (int s = 0; s < (int) slots.size(); ++s)
        slots[(size_t) s].setBounds (at (morphRow, 81 + 30 * s, 0, 28, morphRow.getHeight()));

    reseedButton.setBounds (at (actionRow, 2, 4, 74, 26));

    for (int i = 0; i < (int) locks.size(); ++i)
        locks[(size_t) i].setBounds (at (actionRow, 84 + 24 * i, 0, 24, 18));

    envMeter.setBounds (at (pageArea, 2, 0, 284, 16));

    for (int k = 0; k < (int) drawButtons.size(); ++k)
    {
        const int y = ControlTable::scanRowPitch * k + 12;
        drawButtons[(size_t) k].setBounds (at (pageArea, 215, y, 42, 22));
        clearButtons[(size_t) k].setBounds (at (pageArea, 259, y, 28, 22));
    }

    for (auto& control : controls)
        if (! control.row->bounds.isEmpty())
            control.component->setBounds (control.row->bounds);

    // Each module's share of the strip is rounded down and cut from what is left.
    auto area = effectStrip;
    const int stripWidth = area.getWidth();
    const auto& modules = ControlTable::modules();

    for (size_t m = 0; m < strip.size() && m < modules.size(); ++m)
    {
        auto& module = strip[m];
        const int share = modules[m].sixteenths;
        const auto moduleArea = area.removeFromLeft (share > 0 ? stripWidth * share / 16 : area.getWidth());

        if (module.title == nullptr || module.enable == nullptr)
            continue;

        layoutModule (moduleArea, *module.title, *module.enable, module.knobs);

        if (module.titleAfter != nullptr)
            module.title->setBounds (module.title->getBounds()
                                         .withLeft (module.titleAfter->getRight() + 4)
                                         .withRight (moduleArea.getRight() - 4));
    }

    placeVolumeBar();

    // Each source's row spans the page; the envelope's takes in its meter.
    sourceRows.clear();

    for (const auto& control : controls)
    {
        const auto& row = *control.row;
        if (row.source < 0 || row.page == ControlTable::alwaysShown || row.bounds.isEmpty())
            continue;

        auto existing = std::find_if (sourceRows.begin(), sourceRows.end(),
                                      [&row] (const SourceRow& r) { return r.page == row.page && r.source == row.source; });
        if (existing == sourceRows.end())
            sourceRows.push_back ({ row.page, row.source, row.bounds });
        else
            existing->area = existing->area.getUnion (row.bounds);
    }

    for (auto& r : sourceRows)
    {
        if (r.page == ControlTable::envPage)
            r.area = r.area.getUnion (envMeter.getBounds());

        r.area = r.area.withX (pageArea.getX()).withWidth (pageArea.getWidth());
    }
}

// The slim bar sits in the stereo module's title band, right of the title's text.
void TendraContent::placeVolumeBar()
{
    for (const auto& module : strip)
    {
        const bool isStereo = std::any_of (module.knobs.begin(), module.knobs.end(), [this] (const WindowLayout::ModuleKnob& k)
                                           { return k.first != nullptr && k.first == modulated[TendraMod::width]; });
        if (! isStereo || module.title == nullptr)
            continue;

        const auto& title = *module.title;
        const int textEnd = title.getX() + title.getBorderSize().getLeft()
                          + juce::roundToInt (title.getFont().getStringWidthFloat (title.getText())) + 6;
        const auto band = title.getBounds();
        volumeBar.setBounds (juce::Rectangle<int>::leftTopRightBottom (textEnd, band.getY(), band.getRight() - 2, band.getBottom())
                                 .withSizeKeepingCentre (juce::jmax (0, band.getRight() - 2 - textEnd), 10));
    }
}

void TendraContent::showScale (double scale)
{
    shownScale = scale;
    scaleButton.setButtonText (juce::String (juce::roundToInt (scale * 100.0)) + "%");
}

juce::PopupMenu TendraContent::scaleMenu (double currentScale)
{
    const int sizes[] { 75, 100, 125, 150, 175, 200 };
    const int current = juce::roundToInt (currentScale * 100.0);
    int nearest = sizes[0];

    for (int percent : sizes)
        if (std::abs (percent - current) < std::abs (nearest - current))
            nearest = percent;

    juce::PopupMenu menu;

    for (int percent : sizes)
        menu.addItem (percent, juce::String (percent) + " %", true, percent == nearest);

    return menu;
}

void TendraContent::setTab (int page)
{
    currentTab = juce::jlimit (0, ControlTable::numPages - 1, page);

    for (size_t k = 0; k < tabs.size(); ++k)
    {
        const bool active = (int) k == currentTab;
        tabs[k].setColour (juce::TextButton::buttonColourId, active ? Theme::accentRose : Theme::surface);
        tabs[k].setColour (juce::TextButton::textColourOffId, active ? white : Theme::textSecondary);
    }

    for (size_t p = 0; p < pageMembers.size(); ++p)
        for (auto* member : pageMembers[p])
            member->setVisible ((int) p == currentTab);

    if (currentTab != ControlTable::scanPage)
    {
        for (auto& draw : drawButtons)
            draw.setToggleState (false, juce::dontSendNotification);

        fieldView.disarm();
    }

    updateSyncSwaps();
}

void TendraContent::updateSyncSwaps()
{
    for (const auto& s : syncShown)
    {
        const bool synced = s.sync != nullptr && s.sync->load (std::memory_order_relaxed) > 0.5f;
        const bool onPage = s.page == ControlTable::alwaysShown || s.page == currentTab;
        s.component->setVisible (onPage && synced == s.whenSynced);
    }
}

void TendraContent::timerCallback()
{
    updateSyncSwaps();
    updateHistoryButtons();
    updateModulation();

    for (size_t s = 0; s < slots.size(); ++s)
    {
        const bool filled = processor.snapshots.isFilled ((int) s);

        if (slots[s].filled != filled)
        {
            slots[s].filled = filled;
            slots[s].repaint();
        }
    }
}

void TendraContent::setParamValue (const juce::String& id, float value)
{
    processor.setParam (id, value);
}

void TendraContent::drawClicked (int scan)
{
    const bool on = drawButtons[(size_t) scan].getToggleState();

    for (size_t k = 0; k < drawButtons.size(); ++k)
        if ((int) k != scan)
            drawButtons[k].setToggleState (false, juce::dontSendNotification);

    if (on)
        fieldView.armScan (scan);
    else
        fieldView.disarm();
}

//==============================================================================
void TendraContent::updateHistoryButtons()
{
    const auto& history = processor.getHistory();
    const auto undoName = history.undoName(), redoName = history.redoName();

    undoButton.setEnabled (history.canUndo());
    redoButton.setEnabled (history.canRedo());
    undoButton.setTooltip (history.canUndo() ? "Undo " + undoName : "Nothing to undo (Reseed changes only the field, which a patch does not hold)");
    redoButton.setTooltip (history.canRedo() ? "Redo " + redoName : "Nothing to redo");
}

bool TendraContent::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();

    if (! mods.isCtrlDown())
        return false;

    const auto letter = juce::CharacterFunctions::toLowerCase (key.getTextCharacter() >= ' ' ? key.getTextCharacter()
                                                                                             : (juce::juce_wchar) key.getKeyCode());
    bool acted = false;

    if (letter == 'z')
        acted = mods.isShiftDown() ? processor.redo() : processor.undo();
    else if (letter == 'y')
        acted = processor.redo();
    else
        return false;

    if (acted)
        updateHistoryButtons();

    return true;
}

void TendraContent::refreshPresetMenu()
{
    presetSelector.clear (juce::dontSendNotification);

    const auto& factory = TendraPresets::all();
    for (int i = 0; i < (int) factory.size(); ++i)
        presetSelector.addItem (factory[(size_t) i].name, i + 1);

    listedUserPresets = UserPresets::list();

    if (! listedUserPresets.empty())
    {
        presetSelector.addSeparator();
        for (int i = 0; i < (int) listedUserPresets.size(); ++i)
            presetSelector.addItem (listedUserPresets[(size_t) i].name, firstUserPresetId + i);
    }

    presetSelector.addSeparator();
    presetSelector.addItem ("Save preset...", savePresetId);
    presetSelector.addItem ("Delete preset...", deletePresetId);
    presetSelector.setItemEnabled (deletePresetId, chosenUserPreset.existsAsFile());
    presetSelector.addItem ("Show presets folder", showFolderId);
    showChosenPreset();
}

void TendraContent::showChosenPreset()
{
    const juce::ScopedValueSetter<std::function<void()>> silent (presetSelector.onChange, nullptr);

    if (chosenPresetName.isEmpty())
        presetSelector.setSelectedId (0, juce::dontSendNotification);
    else
        presetSelector.setText (chosenPresetName, juce::dontSendNotification);
}

void TendraContent::presetChosen()
{
    const int id = presetSelector.getSelectedId();
    const auto& factory = TendraPresets::all();

    if (id >= 1 && id <= (int) factory.size())
    {
        const auto& preset = factory[(size_t) id - 1];
        const TendraAudioProcessor::PatchAction step (processor, "Preset: " + preset.name);
        processor.applyPreset (id - 1);
        chosenPresetName = preset.name;
        chosenUserPreset = juce::File();
        return;
    }

    if (id >= firstUserPresetId && id < firstUserPresetId + (int) listedUserPresets.size())
    {
        loadUserPreset (listedUserPresets[(size_t) (id - firstUserPresetId)]);
        showChosenPreset();
        return;
    }

    showChosenPreset(); // the menu's own entries are actions, never a choice to show

    if (id == savePresetId)
    {
        askForPresetName();
    }
    else if (id == deletePresetId)
    {
        askToDeletePreset();
    }
    else if (id == showFolderId)
    {
        const auto folder = UserPresets::folder();
        folder.createDirectory();
        folder.startAsProcess();
    }
}

bool TendraContent::loadUserPreset (const UserPresets::Entry& entry)
{
    juce::MemoryBlock state;
    juce::String error;

    if (! UserPresets::read (entry.file, state, error)
        || ! processor.loadState (state.getData(), (int) state.getSize(), "Preset: " + entry.name))
    {
        tell ("Preset", error.isNotEmpty() ? error : "The preset file " + entry.file.getFullPathName() + " cannot be loaded.");
        return false;
    }

    chosenPresetName = entry.name;
    chosenUserPreset = entry.file;
    return true;
}

juce::String TendraContent::saveUserPreset (const juce::String& name)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    if (auto problem = UserPresets::save (name, state); problem.isNotEmpty())
        return problem;

    chosenPresetName = name.trim();
    chosenUserPreset = UserPresets::fileFor (name);
    refreshPresetMenu();
    return {};
}

juce::String TendraContent::deleteCurrentUserPreset()
{
    if (! chosenUserPreset.existsAsFile())
        return "No preset of yours is chosen.";

    if (! chosenUserPreset.deleteFile())
        return "The preset file " + chosenUserPreset.getFullPathName() + " cannot be deleted.";

    chosenUserPreset = juce::File();
    chosenPresetName.clear();
    refreshPresetMenu();
    return {};
}

void TendraContent::tell (const juce::String& title, const juce::String& message)
{
    lastMessage = message;

    if (isShowing())
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message, {}, this);
}

// Dialogs are asynchronous: the window never runs a modal loop of its own.
void TendraContent::askForPresetName()
{
    auto* dialog = new juce::AlertWindow ("Save preset", "A name for this preset:", juce::MessageBoxIconType::NoIcon, this);
    dialog->addTextEditor ("name", chosenUserPreset.existsAsFile() ? chosenPresetName : juce::String());
    dialog->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    const juce::Component::SafePointer<TendraContent> safe (this);
    dialog->enterModalState (true, juce::ModalCallbackFunction::create ([safe, dialog] (int result)
    {
        if (safe == nullptr || result != 1)
            return;

        const auto name = dialog->getTextEditorContents ("name").trim();

        if (const auto problem = UserPresets::checkName (name); problem.isNotEmpty())
        {
            safe->tell ("Save preset", problem);
            return;
        }

        auto save = [safe, name]
        {
            if (safe != nullptr)
                if (const auto problem = safe->saveUserPreset (name); problem.isNotEmpty())
                    safe->tell ("Save preset", problem);
        };

        if (UserPresets::fileFor (name).existsAsFile())
            juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, "Save preset",
                                                "A preset named \"" + name + "\" exists. Replace it?", "Replace", "Cancel", safe,
                                                juce::ModalCallbackFunction::create ([save] (int replace) { if (replace != 0) save(); }));
        else
            save();
    }), true);
}

void TendraContent::askToDeletePreset()
{
    if (! chosenUserPreset.existsAsFile())
        return;

    const juce::Component::SafePointer<TendraContent> safe (this);
    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, "Delete preset",
                                        "Delete the preset \"" + chosenPresetName + "\"?", "Delete", "Cancel", this,
                                        juce::ModalCallbackFunction::create ([safe] (int confirmed)
                                        {
                                            if (safe != nullptr && confirmed != 0)
                                                if (const auto problem = safe->deleteCurrentUserPreset(); problem.isNotEmpty())
                                                    safe->tell ("Delete preset", problem);
                                        }));
}

void TendraContent::updateModulation()
{
    for (int t = TendraMod::none + 1; t < TendraMod::numTargets; ++t)
    {
        const float end = readout.applied (t);
        const bool show = readout.isMoving (t) && std::isfinite (end);

        if (auto* control = modulated[(size_t) t])
            show ? control->showModulation (end) : control->hideModulation();
        else if (t == TendraMod::volume)
            show ? volumeBar.showGain (end) : volumeBar.hideGain();
    }

    applyHighlight(); // a hovered source's target may have changed
}

void TendraContent::applyHighlight()
{
    const int target = readout.targetOfSource (hoveredSource);

    for (int t = TendraMod::none + 1; t < TendraMod::numTargets; ++t)
        if (auto* control = modulated[(size_t) t])
            control->setHighlighted (t == target);

    volumeBar.setHighlighted (target == TendraMod::volume);
}

void TendraContent::setHoveredSource (int source)
{
    hoveredSource = source >= 0 && source < TendraMod::numSources ? source : -1;
    applyHighlight();
}

int TendraContent::sourceRowAt (juce::Point<int> position) const
{
    for (const auto& r : sourceRows)
        if (r.page == currentTab && r.area.contains (position))
            return r.source;

    return -1;
}

void TendraContent::hoverAt (const juce::MouseEvent& event)
{
    // The field view reports its probes itself.
    if (event.eventComponent == &fieldView || fieldView.isParentOf (event.eventComponent))
        return;

    const auto position = event.getEventRelativeTo (this).position.toInt();
    setHoveredSource (getLocalBounds().contains (position) ? sourceRowAt (position) : -1);
}

void TendraContent::mouseMove (const juce::MouseEvent& event) { hoverAt (event); }
void TendraContent::mouseEnter (const juce::MouseEvent& event) { hoverAt (event); }
void TendraContent::mouseExit (const juce::MouseEvent& event) { hoverAt (event); }
