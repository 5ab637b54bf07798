// tendra-window-pictures: the window page by page with a still field, as PNG files, so
// two builds of the editor can be compared pixel for pixel (`compare -metric AE`).
//
//     tendra-window-pictures <output folder> [scale]
//
// The pictures come from the editor's own components (no display needed): a fresh
// processor with the morph on, a fixed field picture written in, nothing processed, so
// nothing moves between two runs. User settings and presets are read from an empty
// temporary folder, never the user's own.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdlib>
#include <iostream>

#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "state/ParameterIds.h"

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

// A press and release at the component's centre, as a user's click delivers them.
void click (juce::Component& target)
{
    const auto centre = target.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent event { juce::Desktop::getInstance().getMainMouseSource(), centre,
                                   juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure,
                                   juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                                   juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
                                   &target, &target, now, centre, now, 1, false };
    target.mouseDown (event);
    target.mouseUp (event);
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

    int failures = 0;
    {
        const juce::ScopedJuceInitialiser_GUI gui;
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
    }

    home.deleteRecursively();
    return failures == 0 ? 0 : 1;
}
