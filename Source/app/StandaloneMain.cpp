// Entry point of the standalone application. JUCE's standalone window crashes when
// there is no display to open, so check for one first and say how to get one.

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_events/juce_events.h>

#include <cstdio>
#include <dlfcn.h>

juce::JUCEApplicationBase* juce_CreateApplication();

namespace
{
bool canOpenDisplay()
{
    void* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);

    if (x11 == nullptr)
        return false;

    using OpenDisplay = void* (*) (const char*);
    using CloseDisplay = int (*) (void*);
    auto open = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
    auto close = reinterpret_cast<CloseDisplay> (dlsym (x11, "XCloseDisplay"));
    bool ok = false;

    if (open != nullptr && close != nullptr)
        if (void* display = open (nullptr))
        {
            close (display);
            ok = true;
        }

    dlclose (x11);
    return ok;
}
}

int main (int argc, char* argv[])
{
    if (! canOpenDisplay())
    {
        std::fprintf (stderr, "Tendra needs a display (X11); set DISPLAY, or run it under a virtual one: xvfb-run -a %s\n",
                      argc > 0 ? argv[0] : "Tendra");
        return 1;
    }

    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
