#include "editor/PluginEditor.h"

#include "editor/Theme.h"
#include "processor/PluginProcessor.h"
#include "state/UserSettings.h"

namespace
{
int scaled (int logical, double scale) { return juce::roundToInt (logical * scale); }
}

TendraAudioProcessorEditor::TendraAudioProcessorEditor (TendraAudioProcessor& p)
    : juce::AudioProcessorEditor (p), content (p)
{
    // The window, its tooltips and its corner in Tendra's look, like the content.
    setLookAndFeel (&content.getLook());
    addAndMakeVisible (content);
    tooltipWindow.setOpaque (false); // its rounded corners show the panel
    content.onScaleChosen = [this] (double scale) { chooseScale (scale); };

    setResizable (true, true);
    setResizeLimits (scaled (logicalWidth, UserSettings::smallestScale), scaled (logicalHeight, UserSettings::smallestScale),
                     scaled (logicalWidth, UserSettings::largestScale), scaled (logicalHeight, UserSettings::largestScale));
    getConstrainer()->setFixedAspectRatio ((double) logicalWidth / logicalHeight);

    // A damaged settings file opens the window at 100 %; it is reported when a size is chosen.
    const double scale = UserSettings::load().windowScale;
    setSize (scaled (logicalWidth, scale), scaled (logicalHeight, scale));
}

void TendraAudioProcessorEditor::chooseScale (double scale)
{
    scale = juce::jlimit (UserSettings::smallestScale, UserSettings::largestScale, scale);
    setSize (scaled (logicalWidth, scale), scaled (logicalHeight, scale));
    settingsProblem = UserSettings::saveWindowScale (scale);

    // The standalone's window grows to the right and down with its editor; a host places
    // its own windows. Once now and once after the window has followed the new size.
    keepStandaloneWindowOnScreen();
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<TendraAudioProcessorEditor> (this)]
    {
        if (safe != nullptr)
            safe->keepStandaloneWindowOnScreen();
    });

    if (settingsProblem.isNotEmpty() && isShowing())
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Window size",
                                                "Tendra could not remember this window size: " + settingsProblem + ".", {}, &content);
}

juce::Rectangle<int> TendraAudioProcessorEditor::keptOnScreen (juce::Rectangle<int> window, juce::Rectangle<int> screen)
{
    const int x = juce::jlimit (screen.getX(), juce::jmax (screen.getX(), screen.getRight() - window.getWidth()), window.getX());
    const int y = juce::jlimit (screen.getY(), juce::jmax (screen.getY(), screen.getBottom() - window.getHeight()), window.getY());
    return window.withPosition (x, y);
}

void TendraAudioProcessorEditor::keepStandaloneWindowOnScreen()
{
    if (processor.wrapperType != juce::AudioProcessor::wrapperType_Standalone)
        return;

    auto* window = dynamic_cast<juce::ResizableWindow*> (getTopLevelComponent());

    if (window == nullptr || ! window->isOnDesktop())
        return;

    if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window->getBounds()))
    {
        const auto placed = keptOnScreen (window->getBounds(), display->userArea);
        if (placed != window->getBounds())
            window->setTopLeftPosition (placed.getPosition());
    }
}

TendraAudioProcessorEditor::~TendraAudioProcessorEditor()
{
    setLookAndFeel (nullptr);
}

void TendraAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (Theme::background);
}

// The content always lays itself out at 920 x 600; only its drawing is scaled.
void TendraAudioProcessorEditor::resized()
{
    const float scale = (float) getWidth() / (float) logicalWidth;
    content.setTransform (juce::AffineTransform::scale (scale));
    content.setBounds (0, 0, logicalWidth, logicalHeight);
    content.showScale (scale);
}
