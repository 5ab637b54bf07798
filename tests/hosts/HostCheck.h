#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <iostream>
#include <vector>

#include "state/ParameterLayout.h"

/** A small plug-in host built on JUCE's own VST3 and LV2 hosting: it loads Tendra's built
    bundles the way hosts do and runs the checks a strict validator runs. Each check is
    one run of the program, so a failing CTest case names the check. */
namespace HostCheck
{
    /** Collects failed expectations of one check; each is printed as it happens. */
    struct Failures
    {
        bool expect (bool ok, const juce::String& what)
        {
            if (! ok)
            {
                ++count;
                std::cout << "FAIL: " << what << std::endl;
            }

            return ok;
        }

        int count = 0;
    };

    /** The plug-in as a host holds it. */
    struct LoadedPlugin
    {
        juce::String formatName; // "VST3" or "LV2"
        juce::File location;     // the .vst3 bundle, or the folder holding the .lv2 bundle
        juce::AudioPluginFormatManager formats;
        juce::PluginDescription description;
        std::unique_ptr<juce::AudioPluginInstance> instance;

        /** Tendra's parameters as the host offers them, in the order of the plug-in's
            definition table (VST3 hosts list them in that order; LV2 hosts by identifier). */
        std::vector<juce::AudioProcessorParameter*> parameters;

        /** How many parameters the host offers besides its bypass and the controller stand-ins. */
        int ownParameterCount = 0;

        bool isLv2() const { return formatName == "LV2"; }
    };

    /** Whether a parameter is one of the stand-ins JUCE's VST3 wrapper adds for MIDI
        controllers ("MIDI CC channel|number"), which are not Tendra's. */
    inline bool isControllerStandIn (juce::AudioProcessorParameter& p)
    {
        return p.getName (64).startsWith ("MIDI CC ") && ! p.isAutomatable();
    }

    /** Scans the bundle and instantiates its plug-in through the format manager. */
    std::unique_ptr<LoadedPlugin> load (const juce::String& format, const juce::File& location, juce::String& error);

    struct Check
    {
        const char* name;
        std::function<void (LoadedPlugin&, Failures&)> run;
        const char* onlyFormat = nullptr; // nullptr: both formats
    };

    const std::vector<Check>& allChecks();

    /** Creates the window-manager atoms a bare X server lacks and holds the display
        open while alive; does nothing without a display. */
    struct BareDisplay
    {
        BareDisplay();
        ~BareDisplay();
        void* connection = nullptr;
    };

    /** Vendor and URL from the VST3 module's factory, as a host's plug-in list shows them. */
    bool readVst3FactoryInfo (const juce::File& bundle, juce::String& vendor, juce::String& url, juce::String& error);
}
