#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Tendra's own look: the framework's look, with everything that pops up over the panel
    in the theme's colours and type. Menus (the selectors', the preset menu, the size menu
    and any menu shown with showMenu) open on the canvas, inside the window and at its
    scale, all in one font; message boxes and dialogs open on the canvas too, with a small
    icon; tooltips and the controls' value popups are dark with light text. The controls
    on the panel keep the colours each is given (ControlStyle): this look sets only the
    colours of what they pop up, the placeholder of a selector and the channel box's
    buttons. The content sets it on itself and the editor on the window, so every child
    uses it; SelectorLook derives from it. Message thread. */
class TendraLook : public juce::LookAndFeel_V4
{
public:
    TendraLook();

    /** Every menu's type, and the height of its items, in canvas pixels. */
    static constexpr float menuFontHeight = 14.0f;
    static constexpr int menuItemHeight = 22;

    /** The canvas a popup of component opens on: its nearest ancestor marked with
        markAsCanvas (or itself); nullptr when it has none. */
    static juce::Component* canvasOf (juce::Component&);
    static void markAsCanvas (juce::Component&);

    /** Opens menu for a control, on its canvas and in its look, as the selectors' menus
        open: the way for any control's menu (a right-click menu, the size menu) to get
        the same look. chosen gets the item id, 0 when dismissed; it is not called once
        target has gone. */
    static void showMenu (juce::PopupMenu menu, juce::Component& target, std::function<void (int)> chosen);

    /** A dialog near component, on its canvas: buttons and text fields in the theme.
        Call again after adding buttons or fields. */
    static void placeDialog (juce::AlertWindow&, juce::Component& near);

    //==============================================================================
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    void drawPopupMenuBackgroundWithOptions (juce::Graphics&, int width, int height, const juce::PopupMenu::Options&) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour* textColour) override;
    juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options&) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;
    void drawComboBoxTextWhenNothingSelected (juce::Graphics&, juce::ComboBox&, juce::Label&) override;

    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2, const juce::String& button3,
                                          juce::MessageBoxIconType, int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea, juce::TextLayout&) override;
    int getAlertWindowButtonHeight() override;

    juce::Button* createSliderButton (juce::Slider&, bool isIncrement) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TendraLook)
};
