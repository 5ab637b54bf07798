#include <gtest/gtest.h>

#include "editor/ModulatedSlider.h"
#include "editor/TendraContent.h"
#include "editor/Theme.h"
#include "editor/WindowLayout.h"
#include "modulation/TendraMod.h"
#include "state/ParameterIds.h"
#include "support/EditorDriver.h"
#include "support/ProcessorHarness.h"
#include "support/SimulatedMouse.h"

#include <cmath>

namespace
{
using namespace TendraMod;

constexpr float snapshotScale = 3.0f;

// A running processor whose field holds still (morph on, no snapshots) at a value the
// test paints, so each probe reads 2.2 times it; and the panel on it.
struct ModulationArcs : ::testing::Test
{
    ModulationArcs()
    {
        p.setParam (ParamId::morphEnable, 1.0f);
        p.setParam (ParamId::probeTarget (1), none); // the default patch sends P2 to the filter's morph
        paintField (0.2f);
        content = std::make_unique<TendraContent> (p);
        content->setBounds (0, 0, 920, 600);
    }

    void paintField (float v) { std::fill (p.field.v.begin(), p.field.v.end(), v); }

    void route (int probe, int target, float depth)
    {
        p.setParam (ParamId::probeTarget (probe), (float) target);
        p.setParam (ParamId::probeDepth (probe), depth);
    }

    // Long enough for the probes' and the blocks' smoothing to settle; then one panel tick.
    void settle()
    {
        h.runSeconds (1.0);
        content->timerCallback();
    }

    template <typename T = ModulatedSlider>
    T& get (const juce::String& id) { return EditorDriver::child<T> (*content, id); }

    // The cutoff the filter stage runs at, as a position of the CUTOFF knob.
    float stageCutoffPosition()
    {
        const double hz = std::atan ((double) p.filter.g) * 48000.0 / juce::MathConstants<double>::pi;
        return p.apvts.getParameter (ParamId::filtCutoff)->convertTo0to1 ((float) hz);
    }

    static juce::Image snapshot (juce::Component& c)
    {
        return c.createComponentSnapshot (c.getLocalBounds(), true, snapshotScale);
    }

    // The arcs' light tone, where it is drawn at full strength.
    static bool isMark (const juce::Image& image, juce::Point<float> at)
    {
        const auto c = image.getPixelAt (juce::roundToInt (at.x * snapshotScale), juce::roundToInt (at.y * snapshotScale));
        const auto near = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= 24; };
        return c.getAlpha() > 200 && near (c.getRed(), Theme::fieldCream.getRed()) && near (c.getGreen(), Theme::fieldCream.getGreen())
            && near (c.getBlue(), Theme::fieldCream.getBlue());
    }

    // Positions along a knob's whole track (and a little beyond) that show the light tone.
    static int markedPositions (ModulatedSlider& knob)
    {
        const auto image = snapshot (knob);
        int marked = 0;
        for (int i = -20; i <= 220; ++i)
            marked += isMark (image, knob.arcPoint ((float) i / 200.0f)) ? 1 : 0;
        return marked;
    }

    ProcessorHarness h { 48000.0, 512 };
    TendraAudioProcessor& p = h.processor;
    std::unique_ptr<TendraContent> content;
};

// The gap, in knob positions, that stays clear beyond the arc's end: the dot's radius
// and a pixel and a half more, at the arc's radius, over the track's 1.6 pi.
float clearGap (ModulatedSlider& knob)
{
    const float angle = (ModulationMark::dotEdgeRadius + 1.5f) / knob.arcRadius();
    const auto rotary = knob.getRotaryParameters();
    return angle / (rotary.endAngleRadians - rotary.startAngleRadians);
}
}

TEST_F (ModulationArcs, TheCutoffArcEndsWhereTheFilterStageIs)
{
    struct Case
    {
        float field, depth;
    };

    // Up, down, and pushed past the top of the range (the stage clamps, so does the arc).
    for (const auto c : { Case { 0.2f, 0.5f }, Case { 0.2f, -0.5f }, Case { 0.45f, 1.0f } })
    {
        SCOPED_TRACE ("field " + juce::String (c.field) + ", depth " + juce::String (c.depth));
        paintField (c.field);
        route (0, filterCutoff, c.depth);
        settle();

        auto& knob = get (ParamId::filtCutoff);
        const float own = (float) knob.valueToProportionOfLength (knob.getValue());
        const float stage = stageCutoffPosition();
        ASSERT_TRUE (knob.isModulationShown());
        EXPECT_NEAR (knob.getModulationEnd(), stage, 1e-3f);

        const auto image = snapshot (knob);
        const float direction = stage > own ? 1.0f : -1.0f;
        const float gap = clearGap (knob);

        EXPECT_TRUE (isMark (image, knob.arcPoint (stage))) << "no dot where the stage is";
        EXPECT_TRUE (isMark (image, knob.arcPoint ((own + stage) * 0.5f))) << "no arc between the knob and the stage";
        EXPECT_FALSE (isMark (image, knob.arcPoint (stage + direction * gap))) << "the arc runs on past the stage";
        EXPECT_FALSE (isMark (image, knob.arcPoint (own - direction * gap))) << "the arc starts before the knob's value";

        // The knob's own value ring, 8 pixels further in, stays uncovered at the arc's end.
        const auto centre = knob.getLocalBounds().toFloat().getCentre();
        const auto end = knob.arcPoint (stage);
        EXPECT_FALSE (isMark (image, centre + (end - centre) * (9.0f / knob.arcRadius())));
    }
}

TEST_F (ModulationArcs, NoArcForTargetNoneOrASumOfZero)
{
    auto& knob = get (ParamId::filtCutoff);

    route (0, filterCutoff, 0.5f);
    settle();
    ASSERT_TRUE (knob.isModulationShown());
    ASSERT_GT (markedPositions (knob), 20);

    struct Case
    {
        const char* what;
        std::function<void()> change;
    };

    const Case cases[] = {
        { "target switched to None", [&] { route (0, none, 0.5f); } },
        { "depth 0", [&] { route (0, filterCutoff, 0.0f); } },
        { "two probes cancelling", [&] { route (0, filterCutoff, 0.5f); route (1, filterCutoff, -0.5f); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        route (0, filterCutoff, 0.5f);
        route (1, none, 0.0f);
        settle();
        ASSERT_TRUE (knob.isModulationShown());

        c.change();
        settle();
        EXPECT_LE (std::abs (p.modulation.modSum[filterCutoff].load()), ModulationReadout::negligibleSum);
        EXPECT_FALSE (knob.isModulationShown());
        EXPECT_EQ (markedPositions (knob), 0);
    }
}

TEST_F (ModulationArcs, TooltipNamesTheSourcesMovingAControlWithTheirSigns)
{
    route (0, filterCutoff, 0.5f);  // +0.22
    route (1, filterCutoff, -0.25f); // -0.11
    p.setParam (ParamId::edgeConn (0), (float) linkP1P2);
    p.setParam (ParamId::edgeTarget (0), (float) filterReso);
    settle();

    const auto cutoff = get (ParamId::filtCutoff).getTooltip();
    EXPECT_TRUE (cutoff.startsWith ("Filter Cutoff ")) << cutoff;
    EXPECT_TRUE (cutoff.contains ("Hz")) << cutoff;
    EXPECT_TRUE (cutoff.contains ("P1 +0.22")) << cutoff;
    EXPECT_TRUE (cutoff.contains ("P2 -0.11")) << cutoff;
    EXPECT_FALSE (cutoff.contains ("Edge 1")) << cutoff;

    const auto reso = get (ParamId::filtReso).getTooltip();
    EXPECT_TRUE (reso.contains ("Edge 1 +")) << reso;
    EXPECT_FALSE (reso.contains ("P1")) << reso;

    // A control nothing moves keeps its own tooltip.
    EXPECT_EQ (get (ParamId::reverbSize).getTooltip(), juce::String());
    EXPECT_EQ (get (ParamId::morph).getTooltip(), "Morph from snapshot A (left) to B (right).");
}

// The tooltip window shows a text only once it has held still for its delay; a text that
// changes on every look would never show. From the mouse's arrival the text holds.
TEST (LiveTooltip, HoldsItsTextFromTheMousesArrivalAndIsLiveOtherwise)
{
    int calls = 0;
    const std::function<juce::String()> describe = [&calls] { return "text " + juce::String (++calls); };
    LiveTooltip tooltip;

    EXPECT_EQ (tooltip.get (describe), "text 1"); // never hovered: live
    EXPECT_EQ (tooltip.get (describe), "text 2");

    tooltip.restart();
    EXPECT_EQ (tooltip.get (describe), "text 3");
    EXPECT_EQ (tooltip.get (describe), "text 3");
    EXPECT_EQ (tooltip.get (describe), "text 3");

    tooltip.restart(); // the mouse left and came back
    EXPECT_EQ (tooltip.get (describe), "text 4");
    EXPECT_EQ (tooltip.get ({}), juce::String());
}

TEST_F (ModulationArcs, HoveringAProbeHighlightsTheControlItMoves)
{
    auto& view = content->getFieldView();
    SimulatedMouse mouse (view);
    auto highlighted = [this]
    {
        juce::StringArray ids;
        for (auto* c : content->getChildren())
            if (auto* s = dynamic_cast<ModulatedSlider*> (c); s != nullptr && s->isHighlighted())
                ids.add (s->getComponentID());
        if (content->getVolumeBar().isHighlighted())
            ids.add ("volume");
        return ids.joinIntoString (",");
    };

    route (0, filterCutoff, 0.5f);
    route (3, volume, 0.5f);

    mouse.move (view.probePos (0));
    EXPECT_EQ (highlighted(), juce::String (ParamId::filtCutoff));

    mouse.move (view.probePos (3));
    EXPECT_EQ (highlighted(), "volume");

    mouse.move (view.probePos (2)); // probe 3 moves nothing
    EXPECT_EQ (highlighted(), "");

    mouse.move (view.probePos (0) + juce::Point<float> (60.0f, 60.0f));
    EXPECT_EQ (highlighted(), "");

    // Retargeted while hovered: the next tick follows.
    mouse.move (view.probePos (0));
    route (0, width, 0.5f);
    content->timerCallback();
    EXPECT_EQ (highlighted(), juce::String (ParamId::stereoWidth));
}

TEST_F (ModulationArcs, HoveringASourcesRowHighlightsTheControlItMoves)
{
    struct Case
    {
        int page;
        juce::String targetParameter; // the source's target choice
        int target;
        const char* control;
    };

    const Case cases[] = {
        { ControlTable::probesPage, ParamId::probeTarget (2), reverbMix, ParamId::reverbMix },
        { ControlTable::edgesPage, ParamId::edgeTarget (1), width, ParamId::stereoWidth },
        { ControlTable::scanPage, ParamId::scanTarget (2), freqShift, ParamId::shiftHz },
        { ControlTable::scanPage, ParamId::proxTarget, morph, ParamId::morph },
        { ControlTable::envPage, ParamId::envTarget, grainSize, ParamId::grainSize },
    };

    SimulatedMouse mouse (*content);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.targetParameter);
        p.setParam (c.targetParameter, (float) c.target);
        content->setTab (c.page);

        // Anywhere along the row: its target selector and the row's right end.
        const auto selector = content->findChildWithID (c.targetParameter)->getBounds();
        for (auto at : { selector.getCentre(), juce::Point<int> (WindowLayout::pageArea.getRight() - 2, selector.getCentreY()) })
        {
            mouse.move (at.toFloat());
            EXPECT_TRUE (get (c.control).isHighlighted()) << at.toString();
        }

        mouse.move ({ 300.0f, 300.0f }); // over the field's area, no row
        EXPECT_FALSE (get (c.control).isHighlighted());
    }

    // A row on a page not shown does not count.
    content->setTab (ControlTable::probesPage);
    mouse.move (content->findChildWithID (ParamId::envTarget)->getBounds().getCentre().toFloat());
    EXPECT_FALSE (get (ParamId::grainSize).isHighlighted());
}

TEST_F (ModulationArcs, OnlyControlsWhoseLineChangedRepaint)
{
    // Values as the audio thread publishes them; the processor does not run here.
    auto publish = [this] (int target, float sum, float applied)
    {
        p.modulation.modSum[(size_t) target].store (sum);
        p.appliedModulation.publish (target, applied);
    };
    auto repaints = [this]
    {
        std::vector<int> counts;
        for (int t = none + 1; t < numTargets; ++t)
            if (const auto* id = ModulationReadout::parameterOf (t))
                counts.push_back (get (id).getModulationRepaints());
        counts.push_back (content->getVolumeBar().getModulationRepaints());
        return counts;
    };
    auto changedSince = [&] (const std::vector<int>& before)
    {
        const auto now = repaints();
        int changed = 0;
        for (size_t i = 0; i < now.size(); ++i)
            changed += now[i] != before[i] ? 1 : 0;
        return changed;
    };

    content->timerCallback();
    publish (filterCutoff, 0.2f, 0.7f);
    publish (width, 0.1f, 0.4f);
    publish (volume, -0.3f, 0.7f);

    auto before = repaints();
    content->timerCallback();
    EXPECT_EQ (changedSince (before), 3);

    before = repaints();
    content->timerCallback();
    EXPECT_EQ (changedSince (before), 0) << "nothing moved";

    publish (filterCutoff, 0.2f, 0.7f + 0.25f * ModulatedSlider::visibleStep);
    before = repaints();
    content->timerCallback();
    EXPECT_EQ (changedSince (before), 0) << "a change far under a pixel";

    publish (filterCutoff, 0.21f, 0.71f);
    before = repaints();
    content->timerCallback();
    EXPECT_EQ (changedSince (before), 1);
    EXPECT_FLOAT_EQ (get (ParamId::filtCutoff).getModulationEnd(), 0.71f);

    publish (width, 0.0f, 0.4f);
    before = repaints();
    content->timerCallback();
    EXPECT_EQ (changedSince (before), 1);
    EXPECT_FALSE (get (ParamId::stereoWidth).isModulationShown());
}

TEST_F (ModulationArcs, VolumeShowsOnItsBarAndMorphOnTheSliderTrack)
{
    p.setParam (ParamId::stereoEnable, 1.0f);
    route (0, volume, -0.5f);
    route (2, morph, 0.5f);
    p.setParam (ParamId::morph, 0.3f);
    settle();

    auto& bar = content->getVolumeBar();
    ASSERT_TRUE (bar.isGainShown());
    EXPECT_NEAR (bar.getShownGain(), p.stereo.gain, 1e-3f); // what the stereo stage applies
    EXPECT_LT (bar.getShownGain(), 1.0f);
    EXPECT_TRUE (isMark (snapshot (bar), bar.gainPoint (bar.getShownGain())));

    auto& slider = get (ParamId::morph);
    const float amount = 0.3f + 0.5f * 0.2f * 2.2f; // the crossfade amount the tick used
    ASSERT_TRUE (slider.isModulationShown());
    EXPECT_NEAR (slider.getModulationEnd(), amount, 1e-3f);
    const auto image = snapshot (slider);
    EXPECT_TRUE (isMark (image, slider.markerPoint (amount)));
    EXPECT_FALSE (isMark (image, slider.markerPoint (amount + 0.1f)));

    route (0, none, 0.0f);
    route (2, none, 0.0f);
    settle();
    EXPECT_FALSE (bar.isGainShown());
    EXPECT_FALSE (slider.isModulationShown());
}

// Nobody hears a target whose module is switched off, nor any effect while bypassed: its
// line dims to a faint trace (no light tone at full strength) and still shows where the
// target is taken; under bypass it keeps following the field instead of standing still.
TEST_F (ModulationArcs, ArcsDimWhileTheirModuleIsOffOrTheEffectsAreBypassed)
{
    auto& knob = get (ParamId::filtCutoff);
    route (0, filterCutoff, 0.5f);
    settle();
    ASSERT_TRUE (knob.isModulationHeard());
    ASSERT_GT (markedPositions (knob), 20);

    struct Case
    {
        const char* what;
        const char* parameter;
    };

    for (const auto c : { Case { "filter switched off", ParamId::filterEnable }, Case { "bypassed", ParamId::bypass } })
    {
        SCOPED_TRACE (c.what);
        const bool switchOff = juce::String (c.parameter) == ParamId::filterEnable;
        p.setParam (c.parameter, switchOff ? 0.0f : 1.0f);
        settle();

        ASSERT_TRUE (knob.isModulationShown());
        EXPECT_FALSE (knob.isModulationHeard());
        EXPECT_EQ (markedPositions (knob), 0) << "a line at full strength";
        EXPECT_TRUE (knob.getTooltip().contains (switchOff ? "switched off" : "bypassed")) << knob.getTooltip();

        // Where the field takes the cutoff now, also while no stage publishes it.
        paintField (0.35f);
        settle();
        const float expected = juce::jlimit (0.0f, 1.0f, p.apvts.getParameter (ParamId::filtCutoff)->getValue()
                                                            + p.modulation.modSum[filterCutoff].load());
        EXPECT_NEAR (knob.getModulationEnd(), expected, 0.02f);

        p.setParam (c.parameter, switchOff ? 1.0f : 0.0f);
        paintField (0.2f);
        settle();
        EXPECT_TRUE (knob.isModulationHeard());
        EXPECT_GT (markedPositions (knob), 20);
    }

    // The morph moves the field, which bypass does not stop: its line stays lit.
    route (2, morph, 0.5f);
    p.setParam (ParamId::bypass, 1.0f);
    settle();
    EXPECT_TRUE (get (ParamId::morph).isModulationHeard());
    p.setParam (ParamId::bypass, 0.0f);

    // The Volume bar follows the stereo module's switch.
    route (3, volume, 0.5f);
    p.setParam (ParamId::stereoEnable, 0.0f);
    settle();
    EXPECT_TRUE (content->getVolumeBar().isGainShown());
    EXPECT_FALSE (content->getVolumeBar().isGainHeard());
}

TEST_F (ModulationArcs, TheTooltipListsOnlySourcesRoutedWithADepth)
{
    route (0, filterCutoff, 0.5f);
    route (1, filterCutoff, 0.0f); // routed, but moves nothing
    p.setParam (ParamId::scanTarget (0), (float) filterCutoff);
    p.setParam (ParamId::scanDepth (0), 0.0f);
    settle();

    const auto tip = get (ParamId::filtCutoff).getTooltip();
    EXPECT_TRUE (tip.contains ("P1 +0.22")) << tip;
    EXPECT_FALSE (tip.contains ("P2")) << tip;
    EXPECT_FALSE (tip.contains ("Scan 1")) << tip;
}

// The MIDI page's rows, two columns of sources, outline what their source moves, like
// the other pages' rows; a row in one column never counts for the other.
TEST_F (ModulationArcs, HoveringAMidiRowHighlightsTheControlItsSourceMoves)
{
    p.setParam (ParamId::probeTarget (2), (float) reverbMix);
    p.setParam (ParamId::scanTarget (0), (float) width);
    content->setTab (ControlTable::midiPage);
    SimulatedMouse mouse (*content);

    struct Case
    {
        int source;
        const char* moved;
        const char* notMoved;
    };

    for (const auto c : { Case { 2, ParamId::reverbMix, ParamId::stereoWidth }, Case { 8, ParamId::stereoWidth, ParamId::reverbMix } })
    {
        SCOPED_TRACE (c.source);
        const auto toggle = content->findChildWithID (ParamId::midiSourceEnable (c.source))->getBounds();
        const auto caption = content->findChildWithID (ControlTable::captionId (ParamId::midiSourceEnable (c.source)))->getBounds();

        for (auto at : { toggle.getCentre(), caption.getCentre(), juce::Point<int> (caption.getRight() - 2, caption.getCentreY()) })
        {
            mouse.move (at.toFloat());
            EXPECT_TRUE (get (c.moved).isHighlighted()) << at.toString();
            EXPECT_FALSE (get (c.notMoved).isHighlighted()) << at.toString();
        }
    }

    mouse.move (content->findChildWithID (ParamId::midiOutEnable)->getBounds().getCentre().toFloat()); // no source's row
    EXPECT_FALSE (get (ParamId::reverbMix).isHighlighted());
    EXPECT_FALSE (get (ParamId::stereoWidth).isHighlighted());
}
