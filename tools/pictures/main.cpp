// tendra-window-pictures: the window page by page with a still field, as PNG files, so
// two builds of the editor can be compared pixel for pixel (`compare -metric AE`); then
// what pops up over it: the preset menu (with a preset of the user's), a target
// selector's menu, the size menu, a message box, the save dialog and two knobs' values;
// and modulation on a module switched off beside one switched on.
//
//     tendra-window-pictures <output folder> [scale]
//
// The pictures come from the editor's own components (no display needed): menus and
// dialogs open on the canvas, so they are in the pictures too. A fresh processor with the
// morph on, a fixed field picture written in, nothing processed, so nothing moves between
// two runs. User settings and presets are read from a temporary folder, never the user's.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdlib>
#include <iostream>

#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "modulation/TendraMod.h"
#include "state/ParameterIds.h"

namespace juce
{
// JUCE's own message loop step (juce_linux_Messaging.cpp); the tool has no loop of its own.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
// Rings and stripes: something of every shade of the colour map, the same every time.
std::vector<float> stillField (int width, int height)
{
    std::vector<float> cells ((size_t) (width * height));

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const double dx = x - width * 0.4, dy = y - height * 0.55;
            const double rings = 0.5 + 0.5 * std::sin (std::sqrt (dx * dx + dy * dy) * 0.35);
            const double stripes = 0.5 + 0.5 * std::sin (x * 0.11 + y * 0.07);
            cells[(size_t) (y * width + x)] = (float) (0.42 * rings * stripes);
        }

    return cells;
}

// A mouse event at the component's centre.
juce::MouseEvent eventAt (juce::Component& target, juce::ModifierKeys mods = {})
{
    const auto centre = target.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), centre, mods, juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
             &target, &target, now, centre, now, 1, false };
}

// A press and release at the component's centre, as a user's click delivers them.
void click (juce::Component& target)
{
    const auto event = eventAt (target, juce::ModifierKeys::leftButtonModifier);
    target.mouseDown (event);
    target.mouseUp (event);
}

// Menus place themselves on a screen; without a display there is none, so one is made
// up, as large as the largest window.
void assumeAScreen()
{
    auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());

    if (displays.displays.isEmpty())
    {
        juce::Displays::Display screen;
        screen.totalArea = screen.userArea = { 0, 0, 2048, 1536 };
        screen.isMain = true;
        displays.displays.add (screen);
    }
}

// Lets the message loop deliver what is pending (a closed menu's deletion).
void settle()
{
    for (int i = 0; i < 50; ++i)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            break;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    return stream.openedOk() && png.writeImageToStream (image, stream);
}
}

int main (int argc, char* argv[])
{
    if (argc < 2)
    {
        std::cerr << "usage: tendra-window-pictures <output folder> [scale]\n";
        return 2;
    }

    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const float scale = argc > 2 ? (float) std::atof (argv[2]) : 1.0f;

    if (! (scale >= 0.5f && scale <= 4.0f) || ! folder.createDirectory())
    {
        std::cerr << "tendra-window-pictures: cannot write to " << folder.getFullPathName() << " at scale " << scale << "\n";
        return 2;
    }

    const auto home = juce::File::createTempFile ("home");
    home.createDirectory();
    setenv ("XDG_CONFIG_HOME", home.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_DATA_HOME", home.getChildFile ("data").getFullPathName().toRawUTF8(), 1);

    // A preset of the user's own, so the preset menu shows its second group.
    const auto presetFolder = home.getChildFile ("data/Tendra/Presets");
    presetFolder.createDirectory();
    presetFolder.getChildFile ("Night Drive.tendrapreset").replaceWithText ("not a preset");

    int failures = 0;
    {
        const juce::ScopedJuceInitialiser_GUI gui;
        assumeAScreen();
        TendraAudioProcessor processor;
        processor.setParam (ParamId::morphEnable, 1.0f);
        processor.fieldDisplay.replace (stillField (128, 96), { 128, 96 });

        TendraAudioProcessorEditor editor (processor);
        auto& content = editor.getContent();
        content.getFieldView().timerCallback();
        content.timerCallback();

        auto take = [&] (const juce::String& name)
        {
            const auto picture = editor.createComponentSnapshot (editor.getLocalBounds(), true, scale);
            const auto file = folder.getChildFile (name + ".png");

            if (writePng (picture, file))
                std::cout << file.getFullPathName() << "\n";
            else
                ++failures;
        };

        const char* pages[] { "probes", "edges", "scan", "env", "midi" };

        for (int page = 0; page < 5; ++page)
        {
            content.setTab (page);
            take (juce::String ("page-") + pages[page]);
        }

        // The scan page with scan 2 armed, scan 1 and the delay synced.
        content.setTab (2);
        processor.setParam (ParamId::scanSync (0), 1.0f);
        processor.setParam (ParamId::delaySync, 1.0f);
        content.timerCallback();

        if (auto* draw = content.findChildWithID ("draw1"))
            click (*draw);

        take ("scan-armed-synced");

        content.setTab (0);
        processor.setParam (ParamId::scanSync (0), 0.0f);
        processor.setParam (ParamId::delaySync, 0.0f);

        // What pops up, each closed before the next opens.
        auto closeAll = [&content]
        {
            juce::PopupMenu::dismissAllActiveMenus();
            for (int i = content.getNumChildComponents(); --i >= 0;)
                if (auto* dialog = dynamic_cast<juce::AlertWindow*> (content.getChildComponent (i)))
                    delete dialog;
            settle();
        };

        if (auto* presets = dynamic_cast<juce::ComboBox*> (content.findChildWithID ("preset")))
        {
            presets->showPopup();
            take ("popup-preset-menu");
            closeAll();
        }

        if (auto* target = dynamic_cast<juce::ComboBox*> (content.findChildWithID (ParamId::probeTarget (1))))
        {
            target->showPopup();
            take ("popup-target-menu");
            closeAll();
        }

        if (auto* size = content.findChildWithID ("scale"))
        {
            click (*size);
            take ("popup-size-menu");
            closeAll();
        }

        // MIDI learn: a knob's right-click menu naming its controller, then another knob learning.
        if (auto* knob = content.findChildWithID (ParamId::filtCutoff))
        {
            processor.midiMappings.bind (ParamIndex::filtCutoff, { 1, 74 });
            content.timerCallback();
            const auto press = eventAt (*knob, juce::ModifierKeys::rightButtonModifier);
            knob->mouseDown (press);
            knob->mouseUp (press);
            take ("popup-learn-menu");
            closeAll();

            content.getMidiLearn().startLearning (ParamIndex::filtReso);
            take ("learning-reso");
            content.getMidiLearn().cancelLearning();
            processor.midiMappings.set ({});
            content.timerCallback();
        }

        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Preset",
                                                "The preset file Night Drive.tendrapreset cannot be loaded.", {}, &content);
        take ("popup-message");
        closeAll();

        if (auto* presets = dynamic_cast<juce::ComboBox*> (content.findChildWithID ("preset")))
        {
            presets->setSelectedId (TendraContent::savePresetId, juce::sendNotificationSync);
            take ("popup-save-dialog");
            closeAll();
        }

        // Modulation on a module switched off (the filter: dimmed) beside one switched on
        // (the grains: lit), as the audio thread would publish it.
        processor.setParam (ParamId::filterEnable, 0.0f);
        processor.setParam (ParamId::grainEnable, 1.0f);
        processor.modulation.modSum[TendraMod::filterCutoff].store (0.2f);
        processor.appliedModulation.publish (TendraMod::filterCutoff, 0.78f);
        processor.modulation.modSum[TendraMod::grainMix].store (0.4f);
        processor.appliedModulation.publish (TendraMod::grainMix, 0.4f);
        content.timerCallback();
        take ("modulation-switched-off");
        processor.modulation.modSum[TendraMod::filterCutoff].store (0.0f);
        processor.modulation.modSum[TendraMod::grainMix].store (0.0f);
        processor.setParam (ParamId::filterEnable, 1.0f);
        processor.setParam (ParamId::grainEnable, 0.0f);
        content.timerCallback();

        // The mouse resting on a knob: its name and value.
        for (const auto& [id, name] : { std::pair<const char*, const char*> { ParamId::flow, "popup-value-flow" },
                                        { ParamId::filtCutoff, "popup-value-cutoff" } })
            if (auto* knob = content.findChildWithID (id))
            {
                content.getControlValues().mouseEnter (eventAt (*knob));
                take (name);
                content.getControlValues().mouseExit (eventAt (*knob));
            }

        // A field at rest, then an empty one: the line that invites the user to wake it.
        // (It waits for the field to stand still ten seconds, and an empty one a second.)
        processor.setParam (ParamId::morphEnable, 0.0f);
        auto& view = content.getFieldView();
        auto frames = [&view] (int milliseconds)
        {
            for (int elapsed = 0; elapsed < milliseconds; elapsed += 33)
            {
                view.timerCallback();
                juce::Thread::sleep (33);
            }
        };

        frames (10800);
        take ("field-resting");
        processor.fieldDisplay.replace (std::vector<float> (128 * 96, 0.0f), { 128, 96 });
        frames (1800);
        take ("field-empty");
    }

    home.deleteRecursively();
    return failures == 0 ? 0 : 1;
}
