/*
 * Checks ParameterHandles::fromNormalised on a set of continuous parameters. Each position is
 * clamped to 0..1 and mapped exactly through the parameter's NormalisableRange, with no snapping
 * to the range's interval.
 */
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "state/ParameterHandles.h"

// Modulated positions become plain values through the range itself: never snapped to
// the interval a host sees, and clamped to the range.
TEST (ParameterHandles, ModulatedPositionsConvertThroughTheRangeWithoutSnapping)
{
    TendraAudioProcessor processor;
    ParameterHandles handles (processor.apvts);

    const int targets[] = { ParamIndex::filtCutoff, ParamIndex::grainSize, ParamIndex::shiftHz, ParamIndex::delayFeedback,
                            ParamIndex::reverbSize, ParamIndex::stereoWidth, ParamIndex::stereoPan };
    // -0.5 and 1.5 test the clamp; fractions such as 0.7654321 are meant to fall between interval
    // steps.
    const float positions[] = { -0.5f, 0.0f, 0.0001234f, 0.3333333f, 0.5f, 0.7654321f, 0.9999f, 1.0f, 1.5f };

    for (const int index : targets)
    {
        const auto& parameter = handles.parameter (index);
        const auto& range = parameter.getNormalisableRange();
        int offGrid = 0;

        for (const float x : positions)
        {
            const float plain = handles.fromNormalised (index, x);
            EXPECT_EQ (plain, range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, x))) << parameter.paramID << " at " << x;
            EXPECT_GE (plain, range.start);
            EXPECT_LE (plain, range.end);
            offGrid += plain != range.snapToLegalValue (plain) ? 1 : 0;
        }

        // At least one position per parameter must give a value that snapping would move;
        // otherwise a snap inside fromNormalised would pass unseen.
        EXPECT_GT (offGrid, 0) << parameter.paramID << ": every position landed on the host's grid";
    }
}
