#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** A small popup, dark like a tooltip, with one line of text: a control's name and value.
    It takes no clicks and is no stop for a screen reader (the control itself says its
    value). */
class ValuePopup : public juce::Component
{
public:
    ValuePopup();

    /** Shows text beside a control's bounds, centred on it: above a control in the upper
        half of area, under one in the lower half (where the tooltips show on the other
        side), on the other side where there is no room; always inside area. */
    void show (const juce::String& text, juce::Rectangle<int> control, juce::Rectangle<int> area);

    const juce::String& getText() const noexcept { return text; }

    void paint (juce::Graphics&) override;

    static constexpr float fontHeight = 12.0f;
    static constexpr int height = 18, gap = 3;

private:
    juce::String text;
};

/** Every knob and slider of the panel shows its name and value in a ValuePopup while the
    mouse rests on it and while it is dragged ("Flow 0.62", "Cutoff 1.80 kHz", written by
    ValueText), following every change of the value meanwhile, a host's included. The
    controls' tooltips stay as they are. Message thread. */
class ControlValues : public juce::MouseListener,
                      private juce::Slider::Listener
{
public:
    /** Watches each slider, whose component ID is its parameter's. */
    ControlValues (juce::Component& canvas, const std::vector<juce::Slider*>& sliders);
    ~ControlValues() override;

    const ValuePopup& getPopup() const noexcept { return popup; }
    juce::Component& getPopupComponent() noexcept { return popup; }

    // The watched sliders' mouse, as the framework reports it to a listener.
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

private:
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    juce::Slider* watched (juce::Component*) const;
    void showFor (juce::Slider&);
    void update();

    juce::Component& canvas;
    std::vector<juce::Slider*> sliders;
    ValuePopup popup;
    juce::Slider* hovered = nullptr;
    juce::Slider* dragged = nullptr;
    juce::Slider* shown = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ControlValues)
};
