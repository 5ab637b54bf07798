#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <vector>

#include "editor/ControlValues.h"
#include "editor/LearnableControl.h"
#include "state/MidiMap.h"

class TendraAudioProcessor;

/** MIDI learn in the window: every parameter control's right-click menu ("Learn MIDI
    CC", "Forget CC n (channel c)", "Save mappings as default"), the control that learns
    (outlined until the next control change arrives, Escape or a second "Learn"), the
    controls' accessible titles naming their controllers, a short message beside a
    control when it learns or forgets, and the MIDI page's "Learned" button, which lists
    every mapping. Each learn and forget is one step of the history. Message thread; the
    panel's timer calls update. */
class MidiLearnMenus
{
public:
    MidiLearnMenus (TendraAudioProcessor&, juce::Component& canvas, const std::vector<LearnableControl*>& controls);
    ~MidiLearnMenus();

    /** Item ids of the menus. */
    enum Item
    {
        learnItem = 1,
        forgetItem,
        saveAsDefaultItem,
        forgetAllItem,
        firstForgetListedItem = 1000 // + the parameter's position: "Forget" in the list's submenus
    };

    /** Binds the controller heard while a control learns, and shows mappings changed
        elsewhere (a state load, an undo) in the titles and the list. */
    void update();

    /** Escape while a control learns ends its learning; true when the key was used. */
    bool keyPressed (const juce::KeyPress&);

    /** The menu a parameter's control opens: the current mapping named in its header. */
    juce::PopupMenu menuFor (int parameter) const;

    /** The "Learned" button's menu: each mapping with its "Forget", then saving them as
        the default and forgetting them all. */
    juce::PopupMenu listMenu() const;

    /** What choosing item in a menu does (the list's items, too, for any parameter). */
    void choose (int parameter, int item);

    void startLearning (int parameter);
    void cancelLearning();
    int getLearningParameter() const noexcept { return learningParameter; }

    /** Keeps the current mappings as the user's default; a problem is told in a message
        box and returned, empty on success. */
    juce::String saveAsDefault();

    /** The mappings, one line each ("Filter Cutoff: CC 74 (channel 1)"), in parameter order. */
    juce::StringArray listMappings() const;

    /** The last thing said beside a control; empty while nothing is said. */
    const juce::String& getStatus() const noexcept { return status; }
    const ValuePopup& getStatusPopup() const noexcept { return statusPopup; }
    juce::Component& getStatusComponent() noexcept { return statusPopup; }

    /** "CC 74 (channel 1)". */
    static juce::String describe (MidiController);

private:
    struct Control
    {
        LearnableControl* control;
        int parameter;
        juce::String name;
    };

    void learned (MidiController);
    void forget (int parameter);
    void forgetAll();
    void say (const juce::String& text, juce::Component& near, bool forAWhile);
    void hideStatus();
    void refresh();
    juce::String nameOf (int parameter) const;
    const Control* controlOf (int parameter) const;

    TendraAudioProcessor& processor;
    juce::Component& canvas;
    std::vector<Control> controls;
    juce::TextButton listButton;
    juce::String listTooltip;
    ValuePopup statusPopup;       // beside the control, beyond where its value shows
    juce::String status;
    juce::uint32 statusUntil = 0; // when the message goes; 0 while the control learns
    int learningParameter = -1;
    int menuParameter = -1; // whose menu was chosen from last (-1: the list's)
    std::uint32_t shownChanges = 0;

    JUCE_DECLARE_NON_COPYABLE (MidiLearnMenus)
};
