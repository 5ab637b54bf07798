// tendra-host-check FORMAT LOCATION CHECK
//   FORMAT    VST3 or LV2
//   LOCATION  the Tendra.vst3 bundle, or the folder that holds Tendra.lv2
//   CHECK     one of the checks listed by --list
// Exit status: 0 passed, 1 failed, 2 the plug-in could not be loaded or wrong usage.

#include "HostCheck.h"

namespace HostCheck
{
namespace
{
// The plug-in URI the LV2 scan accepts. Hosted LV2 parameter identifiers end in this URI, a colon
// and the parameter's id.
const juce::String lv2Uri { "https://tendra.dev/plugins/tendra" };

// Returns a copy of the single description found at the location. If the scan finds none or more
// than one, it returns nullptr and fills error.
std::unique_ptr<juce::PluginDescription> scan (juce::AudioPluginFormat& format, const juce::File& location, juce::String& error)
{
    juce::OwnedArray<juce::PluginDescription> found;

    if (format.getName() == "LV2")
    {
        // JUCE's LV2 host ignores LV2_PATH: the build's folder is scanned explicitly.
        for (const auto& identifier : format.searchPathsForPlugins (juce::FileSearchPath (location.getFullPathName()), true))
            if (identifier == lv2Uri)
                format.findAllTypesForFile (found, identifier);
    }
    else
    {
        format.findAllTypesForFile (found, location.getFullPathName());
    }

    if (found.size() != 1)
    {
        error = "expected one plug-in in " + location.getFullPathName() + ", found " + juce::String (found.size());
        return nullptr;
    }

    // The descriptions in found are owned by the OwnedArray and deleted when it goes out of scope,
    // so the one kept is copied out.
    return std::make_unique<juce::PluginDescription> (*found[0]);
}
}

std::unique_ptr<LoadedPlugin> load (const juce::String& format, const juce::File& location, juce::String& error)
{
    auto plugin = std::make_unique<LoadedPlugin>();
    plugin->formatName = format;
    plugin->location = location;

    if (format == "VST3")
        plugin->formats.addFormat (new juce::VST3PluginFormat());
    else if (format == "LV2")
        plugin->formats.addFormat (new juce::LV2PluginFormat());
    else
    {
        error = "unknown format " + format;
        return nullptr;
    }

    // Index 0 is the one format added just above.
    auto description = scan (*plugin->formats.getFormat (0), location, error);

    if (description == nullptr)
        return nullptr;

    plugin->description = *description;
    // The instance is created at 48 kHz with 512-sample blocks; on failure, error holds the host's
    // reason.
    plugin->instance = plugin->formats.createPluginInstance (plugin->description, 48000.0, 512, error);

    if (plugin->instance == nullptr)
        return nullptr;

    const auto* bypass = plugin->instance->getBypassParameter();
    std::vector<juce::AudioProcessorParameter*> own;

    for (auto* parameter : plugin->instance->getParameters())
        if (parameter != bypass && ! isControllerStandIn (*parameter))
            own.push_back (parameter);

    plugin->ownParameterCount = (int) own.size();
    const auto& definitions = TendraParams::definitions();

    // Each entry of the definition table must have a matching host parameter, in table order. A
    // single missing one fails the whole load.
    for (size_t i = 0; i < definitions.size(); ++i)
    {
        const auto matches = [&] (juce::AudioProcessorParameter* p)
        {
            if (! plugin->isLv2())
                return p->getParameterIndex() == (int) i;

            // The LV2 identifier ends in the parameter's IRI, plug-in URI + ":" + id.
            auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p);
            return hosted != nullptr && hosted->getParameterID().endsWith (lv2Uri + ":" + definitions[i].id);
        };

        const auto found = std::find_if (own.begin(), own.end(), matches);

        if (found == own.end())
        {
            error = "the host offers no parameter for " + definitions[i].id;
            return nullptr;
        }

        plugin->parameters.push_back (*found);
    }

    return plugin;
}
}

// Three modes: --list prints each check and any format it is limited to, --expect-checks compares
// the registered names with a list, and otherwise one check is run against one format.
int main (int argc, char** argv)
{
    using namespace HostCheck;

    if (argc == 2 && juce::String (argv[1]) == "--list")
    {
        for (const auto& check : allChecks())
            std::cout << check.name << (check.onlyFormat != nullptr ? juce::String (" (") + check.onlyFormat + ")" : "") << "\n";
        return 0;
    }

    if (argc == 3 && juce::String (argv[1]) == "--expect-checks")
    {
        juce::StringArray names;
        for (const auto& check : allChecks())
            names.add (check.name);

        // The expected list is split on ';'. The comparison is of ordered arrays, so a difference
        // in order also fails.
        const auto expected = juce::StringArray::fromTokens (argv[2], ";", "");
        std::cout << "registered: " << names.joinIntoString (" ") << "\n";
        return names == expected ? 0 : 1;
    }

    if (argc != 4)
    {
        std::cerr << "usage: tendra-host-check VST3|LV2 LOCATION CHECK   (--list names the checks)\n";
        return 2;
    }

    const juce::String format (argv[1]), checkName (argv[3]);
    const auto check = std::find_if (allChecks().begin(), allChecks().end(), [&] (const Check& c) { return checkName == c.name; });

    if (check == allChecks().end())
    {
        std::cerr << "no check named " << checkName << "\n";
        return 2;
    }

    // A check tied to one format refuses to run under the other, with the usage status 2.
    if (check->onlyFormat != nullptr && format != check->onlyFormat)
    {
        std::cerr << checkName << " is a " << check->onlyFormat << " check\n";
        return 2;
    }

    // Declared before the JUCE initialiser, so the atoms exist before JUCE connects and the
    // display stays open until after JUCE is torn down.
    const BareDisplay display;
    const juce::ScopedJuceInitialiser_GUI gui;
    int status = 0;

    {
        juce::String error;
        // A relative location is resolved against the working directory.
        auto plugin = load (format, juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]), error);

        if (plugin == nullptr)
        {
            std::cout << "cannot load Tendra as " << format << ": " << error << std::endl;
            status = 2;
        }
        else
        {
            Failures failures;
            check->run (*plugin, failures);
            // The instance is destroyed before the result is printed, inside this scope, so the
            // whole plug-in is gone before the shutdown cleanup below.
            plugin->instance.reset();

            std::cout << format << " " << checkName << ": "
                      << (failures.count == 0 ? juce::String ("passed") : juce::String (failures.count) + " failures") << std::endl;
            status = failures.count == 0 ? 0 : 1;
        }
    }

    // Deletes JUCE's shutdown-time singletons once the plug-in is gone and before the GUI
    // initialiser and display are destroyed.
    juce::DeletedAtShutdown::deleteAll();
    return status;
}
