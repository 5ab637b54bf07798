#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

#include "editor/ControlTable.h"
#include "editor/LearnableControl.h"
#include "editor/ModulatedSlider.h"
#include "editor/SelectorLook.h"

/** The table's parameter controls and captions: built from their rows in the table's
    order, styled, added to the canvas and bound to their parameters by the framework's
    attachments. A knob or slider whose parameter is a modulation target is a
    ModulatedSlider. Every parameter control is learnable: a right-click opens its menu
    (MidiLearnMenus). Message thread. */
class BoundControls
{
public:
    BoundControls (juce::AudioProcessorValueTreeState&, juce::Component& canvas);
    ~BoundControls();

    /** The modulation targets' controls, each with the target it shows. */
    const std::vector<ModulatedSlider*>& modulated() const noexcept { return modulatedSliders; }

    /** Every knob and the morph slider (not the channel box, which shows its number). */
    const std::vector<juce::Slider*>& knobsAndSliders() const noexcept { return turnedSliders; }

    /** Every parameter control: knobs, sliders, the channel box, selectors, switches. */
    const std::vector<LearnableControl*>& learnable() const noexcept { return learnableControls; }

private:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;

    std::unique_ptr<juce::Component> make (const ControlTable::Row&);

    juce::AudioProcessorValueTreeState& tree;

    // The table's selectors use it; it must outlive them.
    SelectorLook selectorLook;

    // The controls, then their attachments, which must go first.
    std::vector<std::unique_ptr<juce::Component>> controls;
    std::vector<ModulatedSlider*> modulatedSliders;
    std::vector<juce::Slider*> turnedSliders;
    std::vector<LearnableControl*> learnableControls;
    std::vector<std::unique_ptr<SliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<ButtonAttachment>> buttonAttachments;
    std::vector<std::unique_ptr<ComboBoxAttachment>> comboAttachments;

    JUCE_DECLARE_NON_COPYABLE (BoundControls)
};
