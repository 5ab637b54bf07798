#include <gtest/gtest.h>

#include "editor/ContentFixture.h"
#include "editor/ControlTable.h"
#include "editor/ControlValues.h"
#include "editor/Theme.h"
#include "editor/ValueText.h"
#include "state/ParameterIds.h"
#include "support/SimulatedMouse.h"

// Every knob and slider shows its name and value while the mouse rests on it and while
// it is dragged, written by the editor with units; the parameters' own texts stay.

TEST (ValueText, WritesEachUnitWithTheDigitsItsControlSets)
{
    struct Case
    {
        juce::String id;
        float plain;
        const char* text;
    };

    const Case cases[] {
        { ParamId::filtCutoff, 1800.0f, "Cutoff 1.80 kHz" },
        { ParamId::filtCutoff, 800.4f, "Cutoff 800 Hz" },
        { ParamId::filtCutoff, 999.7f, "Cutoff 1.00 kHz" }, // never "1000 Hz"
        { ParamId::flow, 0.62f, "Flow 0.62" },
        { ParamId::feed, 0.0545f, "Feed 0.0545" },
        { ParamId::mix, 1.0f, "Mix 100 %" },
        { ParamId::outputGain, -3.46f, "Gain -3.5 dB" },
        { ParamId::outputGain, 0.0f, "Gain 0.0 dB" },
        { ParamId::probeDepth (1), -0.4f, "P2 Depth -0.40" },
        { ParamId::probeDepth (0), 0.6f, "P1 Depth +0.60" },
        { ParamId::edgeBend (3), 0.0f, "Edge 4 Bend 0.00" },
        { ParamId::scanRate (0), 0.18f, "S1 Rate 0.18 Hz" },
        { ParamId::scanRate (2), 0.005f, "S3 Rate 0.005 Hz" },
        { ParamId::delayTime, 350.2f, "Time 350 ms" },
        { ParamId::delayTime, 2.54f, "Time 2.5 ms" },
        { ParamId::shiftHz, -12.34f, "Shift -12.3 Hz" },
        { ParamId::delayFeedback, 0.35f, "Feedback 35 %" },
        { ParamId::stereoPan, -0.3f, "Pan -0.30" },
        { ParamId::envAttack, 10.0f, "Attack 10 ms" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ValueText::nameAndValue (c.id, c.plain), c.text) << c.id;

    EXPECT_EQ (ValueText::value (ValueText::Unit::gain, 0.5f), juce::String (juce::CharPointer_UTF8 ("\xc3\x97")) + "0.50");
    EXPECT_EQ (ValueText::nameAndValue ("notAParameter", 0.25f, "Something"), "Something 0.25");
    EXPECT_EQ (ValueText::signedNumber (-0.001f, 2), "0.00");
}

// A knob added to the table without a name and unit would show its parameter's long name
// and a bare number.
TEST (ValueText, EveryKnobAndSliderOfThePanelHasANameAndAUnit)
{
    int knobs = 0;
    for (const auto& row : ControlTable::rows())
        if (row.kind == ControlTable::Kind::knob || row.kind == ControlTable::Kind::slider)
        {
            ++knobs;
            const auto format = ValueText::formatOf (row.id);
            ASSERT_TRUE (format.has_value()) << row.id;
            EXPECT_TRUE (format->name.isNotEmpty()) << row.id;
        }

    EXPECT_GT (knobs, 40);
}

namespace
{
struct ValuePopups : ContentFixture
{
    juce::MouseEvent over (juce::Component& c) { return EditorDriver::mouseEvent (c, {}); }
    const ValuePopup& popup() { return content->getControlValues().getPopup(); }
};
}

TEST_F (ValuePopups, RestingOnAControlShowsItsNameAndValueBesideItAndLeavingHidesIt)
{
    const std::pair<juce::String, const char*> cases[] {
        { ParamId::flow, "Flow 0.40" },
        { ParamId::filtCutoff, "Cutoff 1.50 kHz" },
        { ParamId::morph, "Morph 0.00" },
        { ParamId::probeDepth (0), "P1 Depth +0.60" },
        { ParamId::outputGain, "Gain 0.0 dB" },
    };

    auto& values = content->getControlValues();

    for (const auto& [id, text] : cases)
    {
        SCOPED_TRACE (id);
        auto& control = get (id);
        EXPECT_FALSE (popup().isVisible());

        values.mouseEnter (over (control));
        ASSERT_TRUE (popup().isVisible());
        EXPECT_EQ (popup().getText(), text);

        // Beside the control, on the side away from its tooltip: above it in the window's
        // upper half, under it in the lower half.
        const auto at = popup().getBounds();
        EXPECT_TRUE (content->getLocalBounds().contains (at)) << at.toString();
        if (control.getBounds().getCentreY() < 300)
            EXPECT_LE (at.getBottom(), control.getY()) << "above the control";
        else
            EXPECT_GE (at.getY(), control.getBottom()) << "under the control";
        EXPECT_LT (std::abs (at.getCentreX() - control.getBounds().getCentreX()), at.getWidth() / 2 + 1);

        // Dark with light text, as the tooltips.
        const auto image = content->createComponentSnapshot (at);
        EXPECT_EQ (image.getPixelAt (3, at.getHeight() / 2), Theme::textPrimary);
        EXPECT_GE (Theme::contrast (Theme::fieldCream, Theme::textPrimary), 4.5f);

        values.mouseExit (over (control));
        EXPECT_FALSE (popup().isVisible());
    }
}

TEST_F (ValuePopups, ADragShowsTheValueAsItChangesUntilTheDragEnds)
{
    auto& values = content->getControlValues();
    auto& knob = get<juce::Slider> (ParamId::filtCutoff);
    SimulatedMouse mouse (knob);
    const auto centre = knob.getLocalBounds().getCentre().toFloat();

    values.mouseEnter (over (knob));
    mouse.down (centre);
    mouse.drag (centre + juce::Point<float> (0.0f, -30.0f));
    EXPECT_GT (knob.getValue(), 1500.0);
    EXPECT_EQ (popup().getText(), ValueText::nameAndValue (ParamId::filtCutoff, (float) knob.getValue()));

    // Out of the knob while dragging: the popup stays and follows.
    values.mouseExit (over (knob));
    mouse.drag (centre + juce::Point<float> (40.0f, 20.0f));
    ASSERT_TRUE (popup().isVisible());
    EXPECT_EQ (popup().getText(), ValueText::nameAndValue (ParamId::filtCutoff, (float) knob.getValue()));

    mouse.up (centre + juce::Point<float> (40.0f, 20.0f));
    EXPECT_FALSE (popup().isVisible());
}

TEST_F (ValuePopups, AChangeMadeElsewhereWhileItShowsIsFollowed)
{
    auto& values = content->getControlValues();
    values.mouseEnter (over (get (ParamId::flow)));

    processor.setParam (ParamId::flow, 0.62f); // as a host's automation would
    EXPECT_TRUE (EditorDriver::pumpUntil ([this] { return popup().getText() == "Flow 0.62"; })) << popup().getText();
}

// Hosts show the parameters' own texts, and the controls say them to screen readers:
// the window's way of writing values is its own.
TEST_F (ValuePopups, TheParametersOwnTextsStayAsTheyAre)
{
    for (const auto* id : { ParamId::filtCutoff, ParamId::flow, ParamId::outputGain, ParamId::delayTime })
    {
        auto* parameter = processor.apvts.getParameter (id);
        auto& slider = get<juce::Slider> (id);

        for (const float normalised : { 0.0f, 0.37f, 1.0f })
        {
            const auto plain = parameter->convertFrom0to1 (normalised);
            EXPECT_EQ (slider.getTextFromValue (plain), parameter->getText (normalised, 0)) << id;
        }
    }
}
