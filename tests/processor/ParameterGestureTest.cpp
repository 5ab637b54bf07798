/*
 * Checks that every parameter write the processor makes for itself reaches a host inside a begin,
 * change and end gesture, by attaching a ScopedGestureRecorder to a fresh processor and reading
 * back the events it logged. It covers a single setParam, an identifier with no parameter, a
 * factory preset, and the randomizer under three lock combinations. For the preset and the
 * randomizer the recorder must report no fault, and the set of changed parameters must cover the
 * whole parameter count.
 */
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "state/ParameterIndex.h"
#include "support/GestureRecorder.h"
#include "state/ParameterIds.h"

// Hosts that record automation only inside change gestures would lose every value a
// preset, the randomizer or a pattern sets unless each write opens and closes one.

TEST (ParameterGestures, SetParamWrapsItsOneWriteInAGesture)
{
    TendraAudioProcessor p;
    ScopedGestureRecorder host (p);
    p.setParam (ParamId::filtCutoff, 3000.0f);

    const int index = p.apvts.getParameter (ParamId::filtCutoff)->getParameterIndex();
    // Exactly three events, and each carries the index the host knows this parameter by.
    ASSERT_EQ (host.events.size(), 3u);
    EXPECT_EQ (host.events[0].type, GestureRecorder::Type::begin);
    EXPECT_EQ (host.events[1].type, GestureRecorder::Type::change);
    EXPECT_EQ (host.events[2].type, GestureRecorder::Type::end);
    for (const auto& e : host.events)
        EXPECT_EQ (e.index, index);
}

TEST (ParameterGestures, AnUnknownIdentifierReachesNoHost)
{
    TendraAudioProcessor p;
    ScopedGestureRecorder host (p);
    // An identifier with no parameter produces no event at all, not even a begin without its end.
    p.setParam ("noSuchParameter", 1.0f);
    EXPECT_TRUE (host.events.empty());
}

TEST (ParameterGestures, EveryWriteOfAPresetIsInsideAGestureAndTheResetReachesAll)
{
    TendraAudioProcessor p;
    ScopedGestureRecorder host (p);
    p.applyPreset (2);

    EXPECT_EQ (host.fault(), "");
    // One change for each of the ParamIndex::count parameters, so the preset writes every
    // parameter and not only those it differs in.
    EXPECT_EQ ((int) host.changed().size(), ParamIndex::count);
}

TEST (ParameterGestures, EveryWriteOfTheRandomizerIsInsideAGesture)
{
    // Rows: no locks, two of the four, all four; even with every lock on, all parameters still
    // reach the host.
    const bool locks[][4] { { false, false, false, false }, { true, false, true, false }, { true, true, true, true } };

    for (const auto& lock : locks)
    {
        TendraAudioProcessor p;
        ScopedGestureRecorder host (p);
        juce::Random random (42);
        p.randomizePatch (lock[0], lock[1], lock[2], lock[3], random);

        EXPECT_EQ (host.fault(), "") << "locks " << lock[0] << lock[1] << lock[2] << lock[3];
        EXPECT_EQ ((int) host.changed().size(), ParamIndex::count);
    }
}
