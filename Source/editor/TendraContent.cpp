#include "editor/TendraContent.h"

#include <BinaryData.h>

#include "editor/Backdrop.h"
#include "editor/ControlStyle.h"
#include "processor/PluginProcessor.h"

TendraContent::TendraContent (TendraAudioProcessor& p)
    : processor (p),
      fieldView (p),
      presets (p, *this),
      header (p, *this, [this] (double scale) { if (onScaleChosen) onScaleChosen (scale); }),
      fieldControls (p, *this),
      pages (p, *this, fieldView),
      controls (p.apvts, *this),
      learning (p, *this, controls.learnable()),
      modulation (p),
      values (*this, controls.knobsAndSliders())
{
    logo = juce::ImageCache::getFromMemory (BinaryData::ostrand_icon_png, BinaryData::ostrand_icon_pngSize);

    // The field view goes under everything else.
    ControlStyle::widget (fieldView, ControlTable::widget ("fieldView"));
    addAndMakeVisible (fieldView, 0);

    ControlStyle::widget (volumeBar, ControlTable::widget ("volumeBar"));
    addAndMakeVisible (volumeBar);

    for (auto* slider : controls.modulated())
        modulation.add (slider->getTarget(), *slider);
    modulation.add (TendraMod::volume, volumeBar);

    for (const auto* table : { &ControlTable::rows(), &ControlTable::widgets() })
        for (const auto& row : *table)
            if (auto* component = findChildWithID (row.id))
                places.push_back ({ component, row.bounds });

    fieldView.onProbeHover = [this] (int probe) { setHoveredSource (probe); };
    addMouseListener (this, true);

    // Menus and dialogs open on the canvas: inside the window, at its scale, in its look.
    TendraLook::markAsCanvas (*this);
    setLookAndFeel (&look);

    pages.showFirstPage();
    setWantsKeyboardFocus (true); // for undo and redo from the keyboard
    startTimer (66);
}

TendraContent::~TendraContent()
{
    removeMouseListener (this);
    closePopups();
    setLookAndFeel (nullptr);
}

bool TendraContent::isPlaced (const juce::Component* component) const
{
    for (const auto& place : places)
        if (place.first == component || place.first->isParentOf (component))
            return true;

    return false;
}

// What the canvas holds beyond its own widgets are the menus and dialogs opened on it:
// they go with it, before its look. A dialog is deleted at once (its callback is told
// 0); menus are dismissed, which is how the framework lets them go.
void TendraContent::closePopups()
{
    bool menuOpen = false;

    for (int i = getNumChildComponents(); --i >= 0;)
    {
        auto* child = getChildComponent (i);

        if (isPlaced (child) || child == &values.getPopupComponent() || child == &learning.getStatusComponent())
            continue;

        if (auto* dialog = dynamic_cast<juce::AlertWindow*> (child))
            delete dialog;
        else
            menuOpen = true;
    }

    if (menuOpen)
        juce::PopupMenu::dismissAllActiveMenus();
}

void TendraContent::paint (juce::Graphics& g)
{
    Backdrop::paint (g, getWidth(), getHeight(), logo, headerType);
}

// Every place comes from the table: the content only puts each one there.
void TendraContent::resized()
{
    for (const auto& [component, bounds] : places)
        component->setBounds (bounds);
}

void TendraContent::timerCallback()
{
    header.updateHistoryButtons();
    modulation.update();
    fieldControls.updateSnapshotButtons();
    learning.update();
}

void TendraContent::setParamValue (const juce::String& id, float value)
{
    processor.setParam (id, value);
}

void TendraContent::hoverAt (const juce::MouseEvent& event)
{
    // The field view reports its probes itself; a menu or dialog over a row is no row.
    if (event.eventComponent == &fieldView || fieldView.isParentOf (event.eventComponent))
        return;
    if (event.eventComponent != this && ! isPlaced (event.eventComponent))
        return;

    const auto position = event.getEventRelativeTo (this).position.toInt();
    setHoveredSource (getLocalBounds().contains (position) ? sourceRowAt (position) : -1);
}

void TendraContent::mouseMove (const juce::MouseEvent& event) { hoverAt (event); }
void TendraContent::mouseEnter (const juce::MouseEvent& event) { hoverAt (event); }
void TendraContent::mouseExit (const juce::MouseEvent& event) { hoverAt (event); }
