// Reads the factory information a VST3 host lists for a module: load the library, enter
// the module, ask its factory. Linux modules export ModuleEntry and ModuleExit.

#include "HostCheck.h"

#include "pluginterfaces/base/ipluginbase.h"

#include <dlfcn.h>

namespace HostCheck
{
bool readVst3FactoryInfo (const juce::File& bundle, juce::String& vendor, juce::String& url, juce::String& error)
{
    // For a bundle named "Foo.vst3" this resolves to Foo.vst3/Contents/x86_64-linux/Foo.so, so the
    // shared object must carry the bundle's base name.
    const auto library = bundle.getChildFile ("Contents/x86_64-linux").getChildFile (bundle.getFileNameWithoutExtension() + ".so");
    // RTLD_NOW resolves every symbol at load time, so a module with an unresolved dependency fails
    // here with a dlerror message instead of on a later call.
    auto* handle = dlopen (library.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);

    if (handle == nullptr)
    {
        error = "cannot load " + library.getFullPathName() + ": " + juce::String (dlerror());
        return false;
    }

    using Entry = bool (*) (void*);
    using Exit = bool (*)();
    using GetFactory = Steinberg::IPluginFactory* (PLUGIN_API*) ();

    auto enter = reinterpret_cast<Entry> (dlsym (handle, "ModuleEntry"));
    auto leave = reinterpret_cast<Exit> (dlsym (handle, "ModuleExit"));
    auto getFactory = reinterpret_cast<GetFactory> (dlsym (handle, "GetPluginFactory"));
    bool ok = false;

    // If any of the three symbols is missing, the module is never entered and only dlclose runs.
    if (enter == nullptr || leave == nullptr || getFactory == nullptr)
        error = "the module lacks ModuleEntry, ModuleExit or GetPluginFactory";
    else if (! enter (handle))
        error = "ModuleEntry failed";
    else
    {
        // Once ModuleEntry has succeeded, ModuleExit is still called whether or not a factory
        // comes back.
        if (auto* factory = getFactory())
        {
            Steinberg::PFactoryInfo info;

            if (factory->getFactoryInfo (&info) == Steinberg::kResultOk)
            {
                vendor = juce::String::fromUTF8 (info.vendor);
                url = juce::String::fromUTF8 (info.url);
                ok = true;
            }
            else
                error = "getFactoryInfo failed";

            // The factory is released before ModuleExit, while the module's code is still entered
            // and mapped.
            factory->release();
        }
        else
            error = "GetPluginFactory returned nothing";

        leave();
    }

    // Every path after a successful dlopen reaches this call; ok is true only if getFactoryInfo
    // returned kResultOk.
    dlclose (handle);
    return ok;
}
}
