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
      modulation (p)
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

    pages.showFirstPage();
    setWantsKeyboardFocus (true); // for undo and redo from the keyboard
    startTimer (66);
}

TendraContent::~TendraContent()
{
    removeMouseListener (this);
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
}

void TendraContent::setParamValue (const juce::String& id, float value)
{
    processor.setParam (id, value);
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
