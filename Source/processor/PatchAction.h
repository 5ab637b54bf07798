#pragma once

#include <juce_core/juce_core.h>

class TendraAudioProcessor;

/** While alive, the processor's own parameter writes (a preset, a roll, an undo, a
    pattern) record no steps of the patch history. Message thread. */
class QuietGestures
{
public:
    explicit QuietGestures (TendraAudioProcessor&);
    ~QuietGestures();

private:
    TendraAudioProcessor& processor;
    JUCE_DECLARE_NON_COPYABLE (QuietGestures)
};

/** One action of the user's as one step of the patch history, the only way an action
    records one: the patch as it is now is recorded under name, then, while the object
    lives, the gestures the action makes record no steps of their own. (A control the
    user moves records its step when its gesture starts.) Message thread. */
class PatchAction
{
public:
    PatchAction (TendraAudioProcessor&, const juce::String& name);

private:
    QuietGestures quiet;
    JUCE_DECLARE_NON_COPYABLE (PatchAction)
};
