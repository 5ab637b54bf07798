#include "editor/ContentFixture.h"

#include "editor/ControlTable.h"
#include "editor/Theme.h"
#include "presets/TendraPresets.h"

#include <map>

using Controls = ContentFixture;

// Every parameter has exactly one control bound to it, except those set elsewhere:
// the bypass and the controller numbers (host and saved state only) and the probe
// positions (dragged on the field view).
TEST_F (Controls, EveryParameterHasOneControlExceptTheDocumentedOnes)
{
    std::map<juce::String, int> bound;
    for (const auto& row : ControlTable::rows())
        if (row.kind != ControlTable::Kind::caption && row.kind != ControlTable::Kind::section)
            ++bound[row.id];

    for (auto* parameter : processor.getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (parameter)->getParameterID();
        const bool elsewhere = id == "bypass" || id.matchesWildcard ("mo*cc", true)
                            || id.matchesWildcard ("p?x", true) || id.matchesWildcard ("p?y", true);
        EXPECT_EQ (bound[id], elsewhere ? 0 : 1) << id;
        bound.erase (id);
    }

    EXPECT_TRUE (bound.empty()) << "a row binds " << bound.begin()->first << ", which names no parameter";
}

TEST_F (Controls, SelectorsListTheirParametersChoicesInOrder)
{
    auto& target = get<juce::ComboBox> ("e1target");
    ASSERT_EQ (target.getNumItems(), 14);
    EXPECT_EQ (target.getItemText (0), "None");
    EXPECT_EQ (target.getItemText (13), "Morph");
    EXPECT_EQ (get<juce::ComboBox> ("s0div").getItemText (7), "1/16T");
    EXPECT_EQ (get<juce::ComboBox> ("proxPair").getItemText (3), "S2-S3");
    EXPECT_EQ (get<juce::ComboBox> ("e0conn").getItemText (6), "P3-P4");
    EXPECT_EQ (get<juce::ComboBox> ("e0read").getItemText (2), "Flow");

    auto& presets = get<juce::ComboBox> ("preset");
    ASSERT_EQ (presets.getNumItems(), (int) TendraPresets::all().size());
    EXPECT_EQ (presets.getItemText (0), TendraPresets::all()[0].name);
    EXPECT_EQ (presets.getSelectedItemIndex(), -1);
    EXPECT_EQ (presets.getTextWhenNothingSelected(), "Preset");
    EXPECT_EQ (get<juce::ComboBox> ("pattern").getTextWhenNothingSelected(), "Pattern");
}

TEST_F (Controls, BindingsFollowTheParametersBothWays)
{
    processor.setParam ("p2target", 5.0f);
    processor.setParam ("grainSize", 120.0f);
    processor.setParam ("reactEnable", 0.0f);
    processor.setParam ("midiOutChan", 9.0f);
    EXPECT_EQ (get<juce::ComboBox> ("p2target").getSelectedItemIndex(), 5);
    EXPECT_NEAR (get<juce::Slider> ("grainSize").getValue(), 120.0, 1e-3);
    EXPECT_FALSE (get<juce::Button> ("reactEnable").getToggleState());
    EXPECT_EQ (get<juce::Slider> ("midiOutChan").getValue(), 9.0);

    get<juce::Slider> ("stereoWidth").setValue (1.5, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (plain ("stereoWidth"), 1.5f);
    get<juce::ComboBox> ("envTarget").setSelectedItemIndex (7, juce::sendNotificationSync);
    EXPECT_EQ (plain ("envTarget"), 7.0f);
}

TEST_F (Controls, TextsAndColoursOfCaptionsAndToggles)
{
    const std::pair<const char*, const char*> texts[] {
        { "mo0en.caption", "Probe 1  CC 20" }, { "mo12en.caption", "Envelope  CC 32" }, { "delayMix.caption", "DLY MIX" },
        { "envDepth.caption", "DEPTH" }, { "reactAmount.caption", "AMOUNT" }, { "lockE.letter", "E" }, { "SPACE", "SPACE" },
    };
    for (const auto& [id, text] : texts)
        EXPECT_EQ (get<juce::Label> (id).getText(), text) << id;

    // The caption shows the default number whatever the controller number says.
    processor.setParam ("mo0cc", 99.0f);
    EXPECT_EQ (get<juce::Label> ("mo0en.caption").getText(), "Probe 1  CC 20");

    EXPECT_EQ (get<juce::Label> ("P3").findColour (juce::Label::textColourId), Theme::accentSage);
    EXPECT_EQ (get<juce::Label> ("S1").findColour (juce::Label::textColourId), Theme::accentTeal);
    EXPECT_EQ (get<juce::Slider> ("p3depth").findColour (juce::Slider::rotarySliderFillColourId), Theme::accentTeal);
    EXPECT_EQ (get<juce::Slider> ("delayTime").findColour (juce::Slider::rotarySliderFillColourId), Theme::accentMustard);
    EXPECT_EQ (get<juce::Button> ("s1sync").findColour (juce::ToggleButton::tickColourId), Theme::accentMustard);
    EXPECT_EQ (get<juce::Button> ("autoGain").getButtonText(), "Auto Gain");
    EXPECT_EQ (get<juce::Button> ("random").findColour (juce::TextButton::textColourOffId), Theme::accentRose);
    EXPECT_EQ (get<juce::Slider> ("morph").findColour (juce::Slider::trackColourId).getARGB(), 0xb24e8e7eu);
}

TEST_F (Controls, TooltipsAreAttached)
{
    const std::pair<const char*, const char*> tips[] {
        { "random", "Grow a fresh patch: a new field, routing and effects. Use the F / R / E / M locks to keep a section across rerolls." },
        { "lockF", "Lock the field (Feed/Kill/Flow + pattern) across rerolls." },
        { "lockM", "Lock the morph (enable + amount) across rerolls. Snapshots are always kept." },
        { "autoGain", "Level-match the wet output to the dry input for fair A/B" },
        { "morph", "Morph from snapshot A (left) to B (right)." },
        { "e3bend", "Bend - curve the edge's path through the field" },
        { "s2rate", "Scan rate (how fast the dot travels the path)" },
        { "draw0", "Arm, then drag on the field to draw this scan's path" },
        { "proxRange", "Proximity range (how close the dots must be to count as near)" },
        { "midiOutChan", "MIDI output channel." },
        { "delaySync", "Sync delay time to host tempo" },
    };
    for (const auto& [id, tip] : tips)
        EXPECT_EQ (dynamic_cast<juce::SettableTooltipClient&> (get (id)).getTooltip(), tip) << id;

    EXPECT_EQ (get<juce::Slider> ("feed").getTooltip(), "");
    EXPECT_EQ (get<juce::Button> ("clear0").getTooltip(), "");
}

// Screen readers and focus traversal name each control by its title: a bound control
// by its parameter's name, the others by their own text or a short description.
TEST_F (Controls, EveryControlHasATitle)
{
    int checked = 0;

    for (auto* c : content->getChildren())
    {
        if (dynamic_cast<juce::Slider*> (c) == nullptr && dynamic_cast<juce::Button*> (c) == nullptr
            && dynamic_cast<juce::ComboBox*> (c) == nullptr)
            continue;

        ++checked;
        EXPECT_TRUE (c->getTitle().isNotEmpty()) << c->getComponentID();

        if (auto* parameter = processor.apvts.getParameter (c->getComponentID()))
            EXPECT_EQ (c->getTitle(), parameter->getName (64));
    }

    EXPECT_GT (checked, 100);
    EXPECT_EQ (get ("lockR").getTitle(), "Lock routing");
    EXPECT_EQ (get ("draw1").getTitle(), "Draw scan 2");
    EXPECT_EQ (get ("tab4").getTitle(), "MIDI");
    EXPECT_EQ (get ("delayDiv").getTitle(), "Delay Division");
}
