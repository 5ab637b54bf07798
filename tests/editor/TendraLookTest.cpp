#include <gtest/gtest.h>

#include "editor/ContentFixture.h"
#include "editor/PluginEditor.h"
#include "editor/TendraLook.h"
#include "editor/Theme.h"
#include "editor/WindowLayout.h"
#include "presets/UserPresets.h"
#include "state/ParameterIds.h"

#include <set>

// What pops up over the panel (menus, message boxes, the save dialog) is drawn in the
// theme by Tendra's look, opens on the canvas (inside the window, at its scale), and
// every text on the panel reads.

namespace
{
using EditorDriver::popupsOn;

bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

::testing::AssertionResult hasColour (const juce::Image& image, juce::Point<int> at, juce::Colour expected)
{
    const auto actual = image.getPixelAt (at.x, at.y);
    if (near (actual, expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at " << at.toString() << ": " << actual.toDisplayString (false) << ", expected "
                                         << expected.toDisplayString (false);
}

struct Popups : ContentFixture
{
    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        content.reset();
        EditorDriver::pumpFor (50);
    }

    // The one menu or dialog open on the canvas.
    juce::Component& thePopup()
    {
        const auto popups = popupsOn (*content);
        if (popups.size() != 1)
            throw std::runtime_error ("expected one popup on the canvas, found " + std::to_string (popups.size()));
        return *popups.getFirst();
    }

    void closeMenus()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        EditorDriver::pumpUntil ([this] { return popupsOn (*content).isEmpty(); });
    }

    EditorDriver::ScopedScreen screen;
};
}

// Any code asking a control for its menu colours (as a menu shown for it does) gets the
// theme's, the pages' selectors with their own look included.
TEST_F (Popups, EveryControlsLookGivesTheThemesMenuColours)
{
    const juce::LookAndFeel_V4 framework;
    const std::pair<int, juce::Colour> expected[] {
        { juce::PopupMenu::backgroundColourId, Theme::surfaceRaised },
        { juce::PopupMenu::textColourId, Theme::textPrimary },
        { juce::PopupMenu::highlightedBackgroundColourId, Theme::accentRose },
        { juce::PopupMenu::highlightedTextColourId, juce::Colours::white },
        { juce::PopupMenu::headerTextColourId, Theme::textSecondary },
        { juce::AlertWindow::backgroundColourId, Theme::surface },
        { juce::TooltipWindow::backgroundColourId, Theme::textPrimary },
    };

    // Not what the framework's own look would answer, so the check can tell.
    EXPECT_NE (framework.findColour (juce::PopupMenu::backgroundColourId), Theme::surfaceRaised);

    int controls = 0;
    for (auto* c : content->getChildren())
    {
        ++controls;
        for (const auto& [id, colour] : expected)
            EXPECT_EQ (c->getLookAndFeel().findColour (id), colour) << c->getComponentID() << " colour id " << id;
    }

    EXPECT_GT (controls, 150);
}

// Each menu is a child of the canvas (so it opens inside the window and scales with it),
// has the theme's background with the chosen item in the highlight, and items of one
// height, whatever the height of the control that opens it.
TEST_F (Popups, MenusOpenOnTheCanvasInTheThemeWithItemsOfOneHeight)
{
    struct Case
    {
        const char* id;
        bool clickToOpen; // a button; otherwise a selector
        int highlightedItem; // the item drawn highlighted as it opens; -1 for none
    };

    const Case cases[] {
        { "preset", false, -1 },
        { "pattern", false, -1 },
        { "p0target", false, 1 },  // Filter Cutoff, the default
        { "delayDiv", false, 3 },  // 1/4, the default: a small selector with its own look
        { "scale", true, -1 },
    };

    std::set<int> itemHeights;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto& opener = get (c.id);
        opener.setVisible (true); // the delay's selector shows only while synced

        if (c.clickToOpen)
            EditorDriver::click (opener);
        else
            dynamic_cast<juce::ComboBox&> (opener).showPopup();

        auto& menu = thePopup();
        EXPECT_EQ (menu.getParentComponent(), content.get());

        std::vector<juce::Component*> items;
        for (auto* item : menu.getChildren())
            if (item->getHeight() > 12) // separators are thin
                items.push_back (item);
        ASSERT_GE (items.size(), 4u);

        for (auto* item : items)
            itemHeights.insert (item->getHeight());

        // Each item's right end: no text there, only the item's background.
        const float scale = 2.0f;
        const auto image = menu.createComponentSnapshot (menu.getLocalBounds(), true, scale);
        auto rightEnd = [&] (juce::Component* item)
        {
            const auto b = item->getBounds();
            return juce::Point<int> ((int) ((float) (b.getRight() - 4) * scale), (int) ((float) b.getCentreY() * scale));
        };

        for (int i = 0; i < (int) items.size(); ++i)
        {
            if (i == c.highlightedItem)
                EXPECT_TRUE (hasColour (image, rightEnd (items[(size_t) i]), Theme::accentRose)) << "item " << i;
            else
                EXPECT_TRUE (hasColour (image, rightEnd (items[(size_t) i]), Theme::surfaceRaised)) << "item " << i;
        }

        closeMenus();
    }

    EXPECT_EQ (itemHeights, std::set<int> { TendraLook::menuItemHeight });
}

// The framework draws a placeholder in half its own default text colour, white on this
// face (1.2 : 1); Tendra draws it in the box's own text colour.
TEST_F (Popups, ThePlaceholdersReadOnTheirBoxes)
{
    for (const auto* id : { "preset", "pattern" })
    {
        SCOPED_TRACE (id);
        auto& box = get<juce::ComboBox> (id);
        ASSERT_EQ (box.getSelectedId(), 0);

        const float scale = 2.0f;
        const auto image = box.createComponentSnapshot (box.getLocalBounds(), true, scale);
        const auto face = box.findColour (juce::ComboBox::backgroundColourId);

        // The word at the left of the box, clear of the outline and the arrow.
        float darkest = 1.0f;
        int textPixels = 0;
        for (int y = (int) (4 * scale); y < (int) ((float) (box.getHeight() - 4) * scale); ++y)
            for (int x = (int) (6 * scale); x < (int) (60 * scale); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                darkest = juce::jmin (darkest, Theme::luminance (c));
                textPixels += Theme::contrast (c, face) >= 3.0f ? 1 : 0;
            }

        const float best = (Theme::luminance (face) + 0.05f) / (darkest + 0.05f);
        EXPECT_GE (best, 4.5f) << "the placeholder's strokes against its face";
        EXPECT_GT (textPixels, 40) << "too little of the word reads";
    }
}

TEST_F (Popups, MessageBoxesOpenOnTheCanvasInTheTheme)
{
    content->setBounds (0, 0, 920, 600);
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Preset", "The preset file x cannot be loaded.",
                                            {}, content.get());

    auto* box = dynamic_cast<juce::AlertWindow*> (&thePopup());
    ASSERT_NE (box, nullptr);
    EXPECT_TRUE (content->getLocalBounds().contains (box->getBounds())) << box->getBounds().toString();
    EXPECT_TRUE (box->isCurrentlyModal());

    const auto image = box->createComponentSnapshot (box->getLocalBounds());
    EXPECT_TRUE (hasColour (image, { 10, box->getHeight() - 10 }, Theme::surface));
    EXPECT_TRUE (hasColour (image, { box->getWidth() / 2, 3 }, Theme::surface));

    for (auto* child : box->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
        {
            EXPECT_EQ (button->findColour (juce::TextButton::buttonColourId), Theme::surfaceRaised);
            EXPECT_EQ (button->findColour (juce::TextButton::textColourOffId), Theme::textPrimary);
        }
}

// In a window at 200 % the canvas is drawn twice as large; a message box on it is still
// centred on it (the framework would centre it by the window's scale).
TEST (PopupsInAScaledWindow, AMessageBoxIsCentredOnTheCanvas)
{
    const EditorDriver::ScopedScreen screen;
    TendraAudioProcessor processor;
    TendraAudioProcessorEditor editor (processor);
    editor.setSize (1840, 1200);
    auto& canvas = editor.getContent();

    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, "Window size", "A message.", {}, &canvas);
    const auto popups = popupsOn (canvas);
    ASSERT_EQ (popups.size(), 1);
    const auto centre = popups.getFirst()->getBounds().getCentre();
    EXPECT_LE (centre.getDistanceFrom (canvas.getLocalBounds().getCentre()), 1) << centre.toString();

    delete popups.getFirst();
    EditorDriver::pumpFor (20);
}

// "Save preset..." asks for a name on the canvas; typing one and Enter saves it.
TEST_F (Popups, TheSaveDialogTakesANameAndEnterSavesIt)
{
    UserPresets::folder().deleteRecursively();
    get<juce::ComboBox> ("preset").setSelectedId (TendraContent::savePresetId, juce::sendNotificationSync);

    auto* dialog = dynamic_cast<juce::AlertWindow*> (&thePopup());
    ASSERT_NE (dialog, nullptr);
    auto* field = dialog->getTextEditor ("name");
    ASSERT_NE (field, nullptr);
    EXPECT_EQ (field->findColour (juce::TextEditor::backgroundColourId), Theme::fieldCream);
    EXPECT_EQ (field->findColour (juce::TextEditor::textColourId), Theme::textPrimary);

    // Return in the field goes up to the dialog, as the window delivers keys.
    field->setText ("Evening Field");
    bool taken = false;
    for (juce::Component* c = field; c != nullptr && ! taken; c = c->getParentComponent())
        taken = c->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (taken);
    EXPECT_TRUE (EditorDriver::pumpUntil ([] { return UserPresets::fileFor ("Evening Field").existsAsFile(); }));
    EXPECT_TRUE (EditorDriver::pumpUntil ([this] { return popupsOn (*content).isEmpty(); }));
    UserPresets::folder().deleteRecursively();
}

// Closing the window while a menu or a dialog is open leaves nothing modal behind that
// would block the next window, and calls nothing on what has gone.
TEST_F (Popups, ClosingTheWindowClosesItsMenusAndDialogs)
{
    get<juce::ComboBox> ("preset").setSelectedId (TendraContent::savePresetId, juce::sendNotificationSync);
    get<juce::ComboBox> (ParamId::probeTarget (0)).showPopup();
    ASSERT_EQ (popupsOn (*content).size(), 2);

    content.reset();
    EXPECT_TRUE (EditorDriver::pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
}

// Where JUCE would draw its own colours on the panel: the morph slider's thumb and the
// channel box's - and + buttons.
TEST_F (Popups, TheMorphThumbAndTheChannelButtonsAreInTheTheme)
{
    auto& morph = get<juce::Slider> (ParamId::morph);
    morph.setValue (0.5);
    const auto slider = morph.createComponentSnapshot (morph.getLocalBounds());
    const auto thumb = juce::Point<int> ((int) morph.getPositionOfValue (0.5), morph.getHeight() / 2);
    EXPECT_TRUE (hasColour (slider, thumb, Theme::knobIndicator));

    auto& channel = get<juce::Slider> (ParamId::midiOutChan);
    channel.setVisible (true);
    int buttons = 0;
    for (auto* child : channel.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
        {
            ++buttons;
            const auto image = button->createComponentSnapshot (button->getLocalBounds());
            // The framework's button face takes 0.9 of the colour's saturation.
            EXPECT_TRUE (near (image.getPixelAt (3, button->getHeight() / 2), Theme::surface, 6)) << button->getButtonText();
            EXPECT_GE (Theme::contrast (button->findColour (juce::TextButton::textColourOffId), Theme::surface), 3.0f);
        }
    EXPECT_EQ (buttons, 2);
}

//==============================================================================
namespace
{
// What is painted behind a control at the top left of its place.
juce::Colour backdropOf (const juce::Component& c)
{
    return c.getY() >= WindowLayout::bottomBand.getY() ? Theme::stripBand : Theme::background;
}
}

// Every text a control draws reads at least 3 : 1 against what is behind it; the probes'
// and scans' labels keep their colours' hues in darker shades.
TEST_F (Popups, EveryTextOnThePanelReadsAtLeastThreeToOne)
{
    int checked = 0;
    auto expectReadable = [&checked] (const juce::Component& c, juce::Colour text, juce::Colour behind)
    {
        ++checked;
        EXPECT_GE (Theme::contrast (text, behind), 3.0f)
            << c.getComponentID() << ": " << text.toDisplayString (false) << " on " << behind.toDisplayString (false);
    };

    for (auto* c : content->getChildren())
    {
        if (auto* label = dynamic_cast<juce::Label*> (c))
            expectReadable (*c, label->findColour (juce::Label::textColourId), backdropOf (*c));
        else if (auto* toggle = dynamic_cast<juce::ToggleButton*> (c); toggle != nullptr && toggle->getButtonText().isNotEmpty())
            expectReadable (*c, toggle->findColour (juce::ToggleButton::textColourId), backdropOf (*c));
        else if (auto* button = dynamic_cast<juce::TextButton*> (c); button != nullptr && button->getButtonText().isNotEmpty())
            expectReadable (*c, button->findColour (juce::TextButton::textColourOffId), button->findColour (juce::TextButton::buttonColourId));
        else if (auto* box = dynamic_cast<juce::ComboBox*> (c))
            expectReadable (*c, box->findColour (juce::ComboBox::textColourId), box->findColour (juce::ComboBox::backgroundColourId));
        else if (auto* slider = dynamic_cast<juce::Slider*> (c); slider != nullptr && slider->getSliderStyle() == juce::Slider::IncDecButtons)
            expectReadable (*c, slider->findColour (juce::Slider::textBoxTextColourId), backdropOf (*c));
    }

    EXPECT_GT (checked, 80);

    const std::pair<const char*, juce::Colour> hues[] { { "P1", Theme::accentRose }, { "P2", Theme::accentMustard }, { "P3", Theme::accentSage },
                                                        { "P4", Theme::accentTeal }, { "S1", Theme::accentTeal }, { "S2", Theme::accentMustard } };
    for (const auto& [id, colour] : hues)
    {
        const auto text = get<juce::Label> (id).findColour (juce::Label::textColourId);
        EXPECT_NEAR (text.getHue(), colour.getHue(), 0.02f) << id;
        EXPECT_LT (text.getBrightness(), colour.getBrightness()) << id << " should be a darker shade";
        EXPECT_GE (Theme::contrast (text, Theme::background), Theme::captionContrast() - 0.01f) << id;
    }
}

TEST (Contrast, MatchesTheWcagFormula)
{
    EXPECT_NEAR (Theme::contrast (juce::Colours::black, juce::Colours::white), 21.0f, 1e-3f);
    EXPECT_NEAR (Theme::contrast (juce::Colours::white, juce::Colours::white), 1.0f, 1e-6f);
    // #777777 on white is the well-known 4.48 : 1.
    EXPECT_NEAR (Theme::contrast (juce::Colour (0xff777777), juce::Colours::white), 4.48f, 0.01f);
    // The placeholder the framework drew: #EFE9DE on the selectors' face.
    EXPECT_NEAR (Theme::contrast (juce::Colour (0xffefe9de), Theme::surface), 1.21f, 0.01f);

    // A shade is made only where needed, keeps the hue and reaches the ratio asked for.
    EXPECT_EQ (Theme::readableOn (Theme::textPrimary, Theme::background, 3.0f), Theme::textPrimary);
    const auto shade = Theme::readableOn (Theme::accentMustard, Theme::background, 3.0f);
    EXPECT_GE (Theme::contrast (shade, Theme::background), 3.0f);
    EXPECT_LT (Theme::contrast (Theme::accentMustard.darker (0.0f), Theme::background), 3.0f);
    EXPECT_NEAR (shade.getHue(), Theme::accentMustard.getHue(), 0.02f);
}
