/*
 * Gives everything that pops up over the panel one theme. The constructor sets the colours for
 * menus, dialogs, text editors, tooltips and bubbles, and the overrides draw the menu items, the
 * alert box and a selector's placeholder. A component property marks the canvas, and canvasOf
 * walks up the parents to find it. getParentComponentForMenuOptions, showMenu and placeDialog use
 * it, so menus and dialogs become children of that canvas rather than windows of their own.
 * createAlertWindow builds the plain dialog and passes it to placeDialog. The channel box's step
 * buttons and number come from small subclasses that forward right-clicks to their parent box.
 */
#include "editor/TendraLook.h"

#include "editor/Theme.h"

namespace
{
// Only the property's presence is tested, never its value: markAsCanvas sets it and canvasOf looks
// for it.
const juce::Identifier canvasMark { "tendraCanvas" };

// Menus: light, like the panel's raised faces, the chosen item in the active tab's colours.
const juce::Colour menuBackground = Theme::surfaceRaised;
const juce::Colour menuText = Theme::textPrimary;
const juce::Colour menuHighlight = Theme::accentRose;
const juce::Colour menuHighlightText = juce::Colours::white;
// A disabled item is dimmer than the others and still readable (3.4 : 1 on the menu).
constexpr float disabledAlpha = 0.6f;

// Tooltips and value popups: dark, so they stand apart from the panel they cover.
const juce::Colour tipBackground = Theme::textPrimary;
const juce::Colour tipText = Theme::fieldCream;

// Gives a dialog's buttons the panel's raised face and a rose on-state; placeDialog applies it to
// each TextButton child of a dialog.
void styleButton (juce::Button& button)
{
    button.setColour (juce::TextButton::buttonColourId, Theme::surfaceRaised);
    button.setColour (juce::TextButton::buttonOnColourId, Theme::accentRose);
    button.setColour (juce::TextButton::textColourOffId, Theme::textPrimary);
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    button.setColour (juce::ComboBox::outlineColourId, Theme::border); // the framework draws button outlines in it
}
}

TendraLook::TendraLook()
{
    setColour (juce::PopupMenu::backgroundColourId, menuBackground);
    setColour (juce::PopupMenu::textColourId, menuText);
    setColour (juce::PopupMenu::headerTextColourId, Theme::textSecondary);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, menuHighlight);
    setColour (juce::PopupMenu::highlightedTextColourId, menuHighlightText);

    setColour (juce::AlertWindow::backgroundColourId, Theme::surface);
    setColour (juce::AlertWindow::textColourId, Theme::textPrimary);
    setColour (juce::AlertWindow::outlineColourId, Theme::border);

    setColour (juce::TextEditor::backgroundColourId, Theme::fieldCream);
    setColour (juce::TextEditor::textColourId, Theme::textPrimary);
    setColour (juce::TextEditor::highlightColourId, Theme::accentTeal.withAlpha (0.35f));
    setColour (juce::TextEditor::highlightedTextColourId, Theme::textPrimary);
    setColour (juce::TextEditor::outlineColourId, Theme::border);
    setColour (juce::TextEditor::focusedOutlineColourId, Theme::accentTeal);
    setColour (juce::CaretComponent::caretColourId, Theme::textPrimary);
    setColour (juce::Label::textWhenEditingColourId, Theme::textPrimary);
    setColour (juce::Label::backgroundWhenEditingColourId, Theme::fieldCream);
    setColour (juce::Label::outlineWhenEditingColourId, Theme::accentTeal);

    setColour (juce::TooltipWindow::backgroundColourId, tipBackground);
    setColour (juce::TooltipWindow::textColourId, tipText);
    setColour (juce::TooltipWindow::outlineColourId, juce::Colours::transparentBlack);
    setColour (juce::BubbleComponent::backgroundColourId, tipBackground);
    setColour (juce::BubbleComponent::outlineColourId, juce::Colours::transparentBlack);

    setColour (juce::ScrollBar::thumbColourId, Theme::border);
}

//==============================================================================
juce::Component* TendraLook::canvasOf (juce::Component& component)
{
    // The walk starts at the component itself, so a marked canvas is its own canvas. It ends after
    // the top-level component and returns nullptr when no ancestor carries the mark.
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (c->getProperties().contains (canvasMark))
            return c;

    return nullptr;
}

void TendraLook::markAsCanvas (juce::Component& canvas)
{
    canvas.getProperties().set (canvasMark, true);
}

void TendraLook::showMenu (juce::PopupMenu menu, juce::Component& target, std::function<void (int)> chosen)
{
    // The menu takes the target's look, so a control drawn with SelectorLook or TendraLook opens
    // its menu in that look's font and colours.
    menu.setLookAndFeel (&target.getLookAndFeel());
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target),
                        [safe = juce::Component::SafePointer<juce::Component> (&target), chosen = std::move (chosen)] (int id)
                        {
                            if (safe != nullptr && chosen)
                                chosen (id);
                        });
}

void TendraLook::placeDialog (juce::AlertWindow& dialog, juce::Component& near)
{
    // Only direct children are styled, so buttons or editors added later stay unstyled until this
    // is called again.
    for (auto* child : dialog.getChildren())
    {
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            styleButton (*button);
        else if (auto* field = dynamic_cast<juce::TextEditor*> (child))
            field->setColour (juce::TextEditor::outlineColourId, Theme::border);
    }

    // The dialog is moved only when a canvas exists and the dialog is not already on it. With no
    // canvas it keeps its own window, and the centring below is skipped.
    if (auto* canvas = canvasOf (near); canvas != nullptr && dialog.getParentComponent() != canvas)
    {
        canvas->addChildComponent (dialog);
        dialog.setOpaque (false); // its rounded corners show the panel
    }

    // Lays the dialog out again in its parent, in this look.
    dialog.sendLookAndFeelChange();

    // The framework centres it by the window's scale as if it were a window of its own;
    // on the canvas the centre is the canvas's.
    if (auto* parent = dialog.getParentComponent(); parent != nullptr && parent == canvasOf (near))
        dialog.setBounds (dialog.getBounds().withCentre (parent->getLocalBounds().getCentre()).constrainedWithin (parent->getLocalBounds()));
}

//==============================================================================
juce::Font TendraLook::getPopupMenuFont()
{
    return juce::Font (menuFontHeight);
}

// One height for every item of every menu, whatever the control that opens it asks for.
void TendraLook::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int, int& idealWidth, int& idealHeight)
{
    // A separator asks for 9 pixels of height and 50 of width, far less than an item.
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = 9;
        return;
    }

    idealHeight = menuItemHeight;
    // The width is the text plus twice the item height, leaving room on both sides for the tick
    // column and the submenu arrow. A 40-pixel label gives 40 + 44 = 84.
    idealWidth = getPopupMenuFont().getStringWidth (text) + idealHeight * 2;
}

void TendraLook::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height, const juce::PopupMenu::Options&)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    g.setColour (Theme::border);
    g.drawRect (0, 0, width, height);
}

void TendraLook::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                    bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                    const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        g.setColour (Theme::border);
        // The rule is one pixel tall and centred, 6 pixels short of each side: on a 120-pixel item
        // it is 108 wide.
        g.fillRect (area.reduced (6, 0).withSizeKeepingCentre (area.getWidth() - 12, 1));
        return;
    }

    // A disabled item never highlights, even under the mouse, so it keeps its dimmed colour.
    const bool highlighted = isHighlighted && isActive;
    auto r = area.reduced (1);

    if (highlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
    }

    // Highlighted text uses the highlight text colour at full alpha. Any other item uses its own
    // colour when one is given, else the menu text colour, dimmed to 60% when disabled.
    const auto text1 = highlighted ? findColour (juce::PopupMenu::highlightedTextColourId)
                                   : (textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId))
                                         .withMultipliedAlpha (isActive ? 1.0f : disabledAlpha);

    // The side padding is 6 pixels, or a twentieth of the item's width when that is smaller: a
    // 100-pixel item gets 5.
    r.reduce (juce::jmin (6, area.getWidth() / 20), 0);
    const auto font = getPopupMenuFont();
    // A column 1.2 times the font height (17 pixels at 14) is kept on the left for the icon or
    // tick, whether or not either is drawn, so all labels line up.
    const auto mark = r.removeFromLeft (juce::roundToInt (font.getHeight() * 1.2f)).toFloat();

    if (icon != nullptr)
    {
        icon->drawWithin (g, mark, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
    }
    else if (isTicked)
    {
        const auto tick = getTickShape (1.0f);
        // The tick is rose on a plain item and takes the highlighted text colour on a highlighted
        // one, so it stays visible on the rose fill.
        g.setColour (highlighted ? text1 : Theme::accentRose);
        // The tick fills the mark column less 20% at each side and 28% at top and bottom, and
        // keeps its proportions.
        g.fillPath (tick, tick.getTransformToScaleToFit (mark.reduced (mark.getWidth() * 0.2f, mark.getHeight() * 0.28f), true));
    }

    g.setColour (text1);

    if (hasSubMenu)
    {
        // The submenu chevron scales with the font's ascent. Its strip is cut from the right of
        // the area first, so the label can never run under it.
        const float arrow = 0.55f * font.getAscent();
        const float x = (float) r.removeFromRight ((int) arrow + 2).getX();
        const float y = (float) r.getCentreY();

        juce::Path path;
        path.startNewSubPath (x, y - arrow * 0.5f);
        path.lineTo (x + arrow * 0.6f, y);
        path.lineTo (x, y + arrow * 0.5f);
        g.strokePath (path, juce::PathStrokeType (1.5f));
    }

    g.setFont (font);
    // Three more pixels keep the text off the right edge. drawFittedText keeps the label to one
    // line, squeezing or truncating a long one.
    r.removeFromRight (3);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        // The shortcut is drawn at 80% of the font height, right-aligned in the same area as the
        // label.
        g.setFont (font.withHeight (font.getHeight() * 0.8f));
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

juce::Component* TendraLook::getParentComponentForMenuOptions (const juce::PopupMenu::Options& options)
{
    // An explicit parent in the options wins. Otherwise the target's canvas is used, and with
    // neither the menu opens as its own window.
    if (auto* parent = options.getParentComponent())
        return parent;

    if (auto* target = options.getTargetComponent())
        return canvasOf (*target);

    return nullptr;
}

juce::PopupMenu::Options TendraLook::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // Selector menus keep the framework's options but use the same 22-pixel item height as every
    // other menu.
    return LookAndFeel_V4::getOptionsForComboBoxPopupMenu (box, label).withStandardItemHeight (menuItemHeight);
}

// The framework draws a placeholder in half its own default text colour, whatever the
// box's: on the theme's face that is white on cream. It is the box's text colour here.
void TendraLook::drawComboBoxTextWhenNothingSelected (juce::Graphics& g, juce::ComboBox& box, juce::Label& label)
{
    g.setColour (box.findColour (juce::ComboBox::textColourId));

    const auto font = label.getLookAndFeel().getLabelFont (label);
    g.setFont (font);

    // The text fits inside the label's border on as many lines as the area holds at this font: 1
    // for a 20-pixel area at 14 pixels, and never fewer than 1.
    const auto area = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
    g.drawFittedText (box.getTextWhenNothingSelected(), area, label.getJustificationType(),
                      juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight())), label.getMinimumHorizontalScale());
}

//==============================================================================
juce::AlertWindow* TendraLook::createAlertWindow (const juce::String& title, const juce::String& message,
                                                  const juce::String& button1, const juce::String& button2, const juce::String& button3,
                                                  juce::MessageBoxIconType icon, int numButtons, juce::Component* associatedComponent)
{
    // The plain layout, not the wider one of LookAndFeel_V4, which moves the buttons.
    auto* dialog = LookAndFeel_V2::createAlertWindow (title, message, button1, button2, button3, icon, numButtons, associatedComponent);

    // A dialog with no associated component is left where the framework places it and is not
    // restyled.
    if (associatedComponent != nullptr)
        placeDialog (*dialog, *associatedComponent);

    return dialog;
}

int TendraLook::getAlertWindowButtonHeight()
{
    return 28;
}

// A rounded box and, for a warning or a question, a small icon at the top left instead
// of the framework's large one cut off at the corner.
void TendraLook::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea, juce::TextLayout& layout)
{
    const auto bounds = alert.getLocalBounds().toFloat();
    g.setColour (alert.findColour (juce::AlertWindow::backgroundColourId));
    g.fillRoundedRectangle (bounds, 5.0f);
    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRoundedRectangle (bounds.reduced (0.5f), 5.0f, 1.0f);

    int iconSpace = 0;

    // Any icon type other than NoIcon gets a 30-pixel badge at (22, 20). A warning is a rounded
    // rose triangle; anything else is a teal circle.
    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        const bool warning = alert.getAlertType() == juce::MessageBoxIconType::WarningIcon;
        const juce::Rectangle<float> box (22.0f, 20.0f, 30.0f, 30.0f);

        juce::Path shape;
        if (warning)
            shape.addTriangle (box.getCentreX(), box.getY(), box.getRight(), box.getBottom(), box.getX(), box.getBottom());
        else
            shape.addEllipse (box);

        g.setColour (warning ? Theme::accentRose : Theme::accentTeal);
        g.fillPath (warning ? shape.createPathWithRoundedCorners (3.0f) : shape);

        // The glyph is "!" for a warning, "i" for info and "?" for any other icon type.
        const char* mark = warning ? "!" : (alert.getAlertType() == juce::MessageBoxIconType::InfoIcon ? "i" : "?");
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font (17.0f, juce::Font::bold));
        // The warning's glyph is pushed 6 pixels down so it sits in the wider lower part of the
        // triangle.
        g.drawText (mark, box.withTrimmedTop (warning ? 6.0f : 0.0f), juce::Justification::centred, false);

        // With a badge, the message starts 80 pixels further right to clear it; without one it
        // uses the whole text area.
        iconSpace = 80;
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    layout.draw (g, textArea.withTrimmedLeft (iconSpace).toFloat());
}

//==============================================================================
namespace
{
// A right-click on a part of the channel box (its - and + or its number) is the box's
// own, for its menu: it goes to the box, and the part neither steps nor edits.
void passToBox (juce::Component& part, const juce::MouseEvent& event, void (juce::Component::*handler) (const juce::MouseEvent&))
{
    // A part with no parent drops the event. Otherwise the event is converted to the box's
    // coordinates before the box's handler runs.
    if (auto* box = part.getParentComponent())
        (box->*handler) (event.getEventRelativeTo (box));
}

class StepButton : public juce::TextButton
{
public:
    using juce::TextButton::TextButton;

    void mouseDown (const juce::MouseEvent& event) override
    {
        // Whether a press is a popup-menu press is decided only at the press. The choice is
        // remembered, so its drag is ignored and its release also goes to the box, even if the
        // modifiers change before release.
        menuPress = event.mods.isPopupMenu();
        if (menuPress)
            passToBox (*this, event, &juce::Component::mouseDown);
        else
            juce::TextButton::mouseDown (event);
    }

    void mouseDrag (const juce::MouseEvent& event) override
    {
        if (! menuPress)
            juce::TextButton::mouseDrag (event);
    }

    void mouseUp (const juce::MouseEvent& event) override
    {
        // std::exchange clears the flag as it reads it, so the next press starts fresh.
        if (std::exchange (menuPress, false))
            passToBox (*this, event, &juce::Component::mouseUp);
        else
            juce::TextButton::mouseUp (event);
    }

private:
    bool menuPress = false;
};

class BoxNumber : public juce::Label
{
public:
    void mouseDown (const juce::MouseEvent& event) override
    {
        // As in StepButton, a right-click's press, drag and release all bypass the label, so a
        // right-click never starts editing the number.
        menuPress = event.mods.isPopupMenu();
        if (menuPress)
            passToBox (*this, event, &juce::Component::mouseDown);
        else
            juce::Label::mouseDown (event);
    }

    void mouseDrag (const juce::MouseEvent& event) override
    {
        if (! menuPress)
            juce::Label::mouseDrag (event);
    }

    void mouseUp (const juce::MouseEvent& event) override
    {
        if (std::exchange (menuPress, false))
            passToBox (*this, event, &juce::Component::mouseUp);
        else
            juce::Label::mouseUp (event);
    }

    // As the framework's own number: the wheel and screen readers are the box's.
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override
    {
        return createIgnoredAccessibilityHandler (*this);
    }

private:
    bool menuPress = false;
};
}

// The channel box's number, made as the framework makes it (its colours copied from
// the framework's own), with a right-click passed to the box.
juce::Label* TendraLook::createSliderTextBox (juce::Slider& slider)
{
    // The framework's label is built only so its colours and justification can be copied, and it
    // is freed when this returns. The Slider takes ownership of the returned BoxNumber.
    const std::unique_ptr<juce::Label> framework (juce::LookAndFeel_V4::createSliderTextBox (slider));
    auto* number = new BoxNumber();
    framework->copyAllExplicitColoursTo (*number);
    number->setJustificationType (framework->getJustificationType());
    number->setKeyboardType (juce::TextInputTarget::decimalKeyboard);
    return number;
}

// The channel box's - and + in the panel's colours.
juce::Button* TendraLook::createSliderButton (juce::Slider&, bool isIncrement)
{
    // The slider takes ownership of the button. Its outline colour goes under the ComboBox id for
    // the same reason as in styleButton.
    auto* button = new StepButton (isIncrement ? "+" : "-");
    button->setColour (juce::TextButton::buttonColourId, Theme::surface);
    button->setColour (juce::TextButton::textColourOffId, Theme::textSecondary);
    button->setColour (juce::TextButton::buttonOnColourId, Theme::surfaceRaised);
    button->setColour (juce::TextButton::textColourOnId, Theme::textPrimary);
    button->setColour (juce::ComboBox::outlineColourId, Theme::border);
    return button;
}
