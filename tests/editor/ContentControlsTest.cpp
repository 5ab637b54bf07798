/*
 * Checks the controls TendraContent builds from ControlTable. Each parameter must have exactly one
 * control, and the selectors, texts, colours, tooltips and titles must come out as expected. A
 * bound control and its parameter must follow each other in both directions. Rows of ControlTable
 * tie IDs to controls; the fixture's get finds a child by that ID and plain reads the parameter.
 * Writes from either side take effect synchronously here, so each check reads the other side right
 * after the write.
 */
#include "editor/ContentFixture.h"

#include "editor/ControlTable.h"
#include "editor/Theme.h"
#include "presets/TendraPresets.h"
#include "modulation/TendraMod.h"
#include "state/ParameterIds.h"

#include <map>

using Controls = ContentFixture;

// Every parameter has exactly one control bound to it, except those set elsewhere:
// the bypass and the controller numbers (host and saved state only) and the probe
// positions (dragged on the field view).
TEST_F (Controls, EveryParameterHasOneControlExceptTheDocumentedOnes)
{
    // Counts how many rows bind each ID; caption and section rows name no parameter and are
    // skipped.
    std::map<juce::String, int> bound;
    for (const auto& row : ControlTable::rows())
        if (row.kind != ControlTable::Kind::caption && row.kind != ControlTable::Kind::section)
            ++bound[row.id];

    // The probes' places are dragged in the field view; controller numbers and the
    // bypass are for hosts only.
    juce::StringArray elsewhereIds { ParamId::bypass };
    // Probe positions and controller numbers are listed for every probe and source, so the list
    // grows with numProbes and numSources.
    for (int n = 0; n < TendraMod::numProbes; ++n)
        elsewhereIds.addArray ({ ParamId::probeX (n), ParamId::probeY (n) });
    for (int n = 0; n < TendraMod::numSources; ++n)
        elsewhereIds.add (ParamId::midiSourceCc (n));

    for (auto* parameter : processor.getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (parameter)->getParameterID();
        const bool elsewhere = elsewhereIds.contains (id);
        // Each parameter must be bound once, or never if it is set elsewhere. Its entry is then
        // erased, so whatever stays in bound names no parameter.
        EXPECT_EQ (bound[id], elsewhere ? 0 : 1) << id;
        bound.erase (id);
    }

    // gtest streams the message only when the check fails, so begin() is never read on an empty
    // map.
    EXPECT_TRUE (bound.empty()) << "a row binds " << bound.begin()->first << ", which names no parameter";
}

TEST_F (Controls, SelectorsListTheirParametersChoicesInOrder)
{
    auto& target = get<juce::ComboBox> (ParamId::edgeTarget (1));
    ASSERT_EQ (target.getNumItems(), 14);
    // Item texts are checked by index, which tests the order of each parameter's choices and not
    // just their presence.
    EXPECT_EQ (target.getItemText (0), "None");
    EXPECT_EQ (target.getItemText (13), "Morph");
    EXPECT_EQ (get<juce::ComboBox> (ParamId::scanDiv (0)).getItemText (7), "1/16T");
    EXPECT_EQ (get<juce::ComboBox> (ParamId::proxPair).getItemText (3), "S2-S3");
    EXPECT_EQ (get<juce::ComboBox> (ParamId::edgeConn (0)).getItemText (6), "P3-P4");
    EXPECT_EQ (get<juce::ComboBox> (ParamId::edgeRead (0)).getItemText (2), "Flow");

    auto& presets = get<juce::ComboBox> ("preset");
    // The factory presets, then (with no preset of the user's yet) the menu's own entries.
    const int factory = (int) TendraPresets::all().size();
    // A user preset would add items and shift these indexes, so the count holds only while there
    // are none.
    ASSERT_EQ (presets.getNumItems(), factory + 3);
    for (int i = 0; i < factory; ++i)
        EXPECT_EQ (presets.getItemText (i), TendraPresets::all()[(size_t) i].name);
    EXPECT_EQ (presets.getItemText (factory), "Save preset...");
    EXPECT_EQ (presets.getItemText (factory + 1), "Delete preset...");
    // Enabled state is looked up by item ID rather than by index, hence deletePresetId.
    EXPECT_FALSE (presets.isItemEnabled (TendraContent::deletePresetId)); // no preset of the user's is chosen
    EXPECT_EQ (presets.getItemText (factory + 2), "Show presets folder");
    // Nothing is selected at the start, so the box shows its placeholder text.
    EXPECT_EQ (presets.getSelectedItemIndex(), -1);
    EXPECT_EQ (presets.getTextWhenNothingSelected(), "Preset");
    EXPECT_EQ (get<juce::ComboBox> ("pattern").getTextWhenNothingSelected(), "Pattern");
}

// The MIDI channel box reads what is typed into it safely: a number clamped to 1..16,
// anything else leaving the channel as it was.
TEST_F (Controls, TheChannelBoxReadsTypedNumbersSafely)
{
    // The slider's text box is a Label child, and typing into it is how a channel is entered by
    // hand.
    auto& box = get<juce::Slider> (ParamId::midiOutChan);
    juce::Label* text = nullptr;
    // If there were several Label children, the last one found would be taken.
    for (auto* child : box.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            text = label;
    ASSERT_NE (text, nullptr);

    struct Case
    {
        const char* typed;
        float channel;
    };

    // The cases run in order, and each starts from the channel the previous one left. An overflow
    // reads as 16 and abc then keeps it. -7 and the empty text give 1. 12.4 becomes 12 and nan
    // then keeps it. 40 clamps to 16.
    const Case cases[] = { { "5", 5.0f }, { "1e99999999999999999999", 16.0f }, { "abc", 16.0f }, { "-7", 1.0f },
                           { "", 1.0f }, { "12.4", 12.0f }, { "nan", 12.0f }, { "40", 16.0f } };

    for (const auto& c : cases)
    {
        text->setText (c.typed, juce::sendNotificationSync);
        // Compared exactly, since every expected channel is a whole number that a float holds
        // exactly.
        EXPECT_EQ (plain (ParamId::midiOutChan), c.channel) << '"' << c.typed << '"';
    }
}

TEST_F (Controls, BindingsFollowTheParametersBothWays)
{
    // Processor-side writes must reach the controls: the grainMix choice shows as item 5 of the
    // target box.
    processor.setParam (ParamId::probeTarget (2), TendraMod::grainMix);
    processor.setParam (ParamId::grainSize, 120.0f);
    processor.setParam (ParamId::reactEnable, 0.0f);
    processor.setParam (ParamId::midiOutChan, 9.0f);
    EXPECT_EQ (get<juce::ComboBox> (ParamId::probeTarget (2)).getSelectedItemIndex(), 5);
    EXPECT_NEAR (get<juce::Slider> (ParamId::grainSize).getValue(), 120.0, 1e-3);
    EXPECT_FALSE (get<juce::Button> (ParamId::reactEnable).getToggleState());
    EXPECT_EQ (get<juce::Slider> (ParamId::midiOutChan).getValue(), 9.0);

    // Control-side writes go back to the parameter: item 7 of the envelope target box holds the
    // reverbMix choice.
    get<juce::Slider> (ParamId::stereoWidth).setValue (1.5, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (plain (ParamId::stereoWidth), 1.5f);
    get<juce::ComboBox> (ParamId::envTarget).setSelectedItemIndex (7, juce::sendNotificationSync);
    EXPECT_EQ (plain (ParamId::envTarget), TendraMod::reverbMix);
}

TEST_F (Controls, TextsAndColoursOfCaptionsAndToggles)
{
    const std::pair<juce::String, const char*> texts[] {
        { ControlTable::captionId (ParamId::midiSourceEnable (0)), "Probe 1  CC 20" }, { ControlTable::captionId (ParamId::midiSourceEnable (12)), "Envelope  CC 32" }, { ControlTable::captionId (ParamId::delayMix), "DLY MIX" },
        { ControlTable::captionId (ParamId::envDepth), "DEPTH" }, { ControlTable::captionId (ParamId::reactAmount), "AMOUNT" }, { "lockE.letter", "E" }, { "SPACE", "SPACE" },
    };
    for (const auto& [id, text] : texts)
        EXPECT_EQ (get<juce::Label> (id).getText(), text) << id;

    // The caption shows the default number whatever the controller number says.
    processor.setParam (ParamId::midiSourceCc (0), 99.0f);
    EXPECT_EQ (get<juce::Label> (ControlTable::captionId (ParamId::midiSourceEnable (0))).getText(), "Probe 1  CC 20");

    // The labels take their colours' hues, in shades dark enough to read (TendraLookTest).
    EXPECT_NEAR (get<juce::Label> ("P3").findColour (juce::Label::textColourId).getHue(), Theme::accentSage.getHue(), 0.02f);
    EXPECT_NEAR (get<juce::Label> ("S1").findColour (juce::Label::textColourId).getHue(), Theme::accentTeal.getHue(), 0.02f);
    EXPECT_EQ (get<juce::Slider> (ParamId::probeDepth (3)).findColour (juce::Slider::rotarySliderFillColourId), Theme::accentTeal);
    EXPECT_EQ (get<juce::Slider> (ParamId::delayTime).findColour (juce::Slider::rotarySliderFillColourId), Theme::accentMustard);
    EXPECT_EQ (get<juce::Button> (ParamId::scanSync (1)).findColour (juce::ToggleButton::tickColourId), Theme::accentMustard);
    EXPECT_EQ (get<juce::Button> (ParamId::autoGain).getButtonText(), "Auto Gain");
    EXPECT_EQ (get<juce::Button> ("random").findColour (juce::TextButton::textColourOffId), Theme::accentRose);
    // The morph track colour is compared as a raw ARGB value.
    EXPECT_EQ (get<juce::Slider> (ParamId::morph).findColour (juce::Slider::trackColourId).getARGB(), 0xb24e8e7eu);
}

TEST_F (Controls, TooltipsAreAttached)
{
    const std::pair<juce::String, const char*> tips[] {
        { "random", "Grow a fresh patch: a new field, routing and effects. Use the F / R / E / M locks to keep a section across rerolls." },
        { "lockF", "Lock the field (Feed/Kill/Flow + pattern) across rerolls." },
        { "lockM", "Lock the morph (enable + amount) across rerolls. Snapshots are always kept." },
        { ParamId::autoGain, "Level-match the wet output to the dry input for fair A/B" },
        { ParamId::morph, "Morph from snapshot A (left) to B (right)." },
        { ParamId::edgeBend (3), "Bend - curve the edge's path through the field" },
        { ParamId::scanRate (2), "Scan rate (how fast the dot travels the path)" },
        { "draw0", "Arm, then drag on the field to draw this scan's path" },
        { ParamId::proxRange, "Proximity range (how close the dots must be to count as near)" },
        { ParamId::midiOutChan, "MIDI output channel." },
        { ParamId::delaySync, "Sync delay time to host tempo" },
    };
    for (const auto& [id, tip] : tips)
        EXPECT_EQ (dynamic_cast<juce::SettableTooltipClient&> (get (id)).getTooltip(), tip) << id;

    // The feed knob and the clear buttons carry no tooltip, so an empty string is expected.
    EXPECT_EQ (get<juce::Slider> (ParamId::feed).getTooltip(), "");
    EXPECT_EQ (get<juce::Button> ("clear0").getTooltip(), "");
}

// Screen readers and focus traversal name each control by its title: a bound control
// by its parameter's name, the others by their own text or a short description.
TEST_F (Controls, EveryControlHasATitle)
{
    int checked = 0;

    for (auto* c : content->getChildren())
    {
        // Only sliders, buttons and combo boxes are counted; labels and other children are
        // skipped.
        if (dynamic_cast<juce::Slider*> (c) == nullptr && dynamic_cast<juce::Button*> (c) == nullptr
            && dynamic_cast<juce::ComboBox*> (c) == nullptr)
            continue;

        ++checked;
        EXPECT_TRUE (c->getTitle().isNotEmpty()) << c->getComponentID();

        // A control whose ID names a parameter must take the parameter's name, cut to 64
        // characters, as its title.
        if (auto* parameter = processor.apvts.getParameter (c->getComponentID()))
        {
            EXPECT_EQ (c->getTitle(), parameter->getName (64));
        }
    }

    // More than 100 checked controls shows the loop really found the content's children rather
    // than passing on none.
    EXPECT_GT (checked, 100);
    EXPECT_EQ (get ("lockR").getTitle(), "Lock routing");
    EXPECT_EQ (get ("draw1").getTitle(), "Draw scan 2");
    EXPECT_EQ (get ("tab4").getTitle(), "MIDI");
    EXPECT_EQ (get (ParamId::delayDiv).getTitle(), "Delay Division");
}
