// A bare X server (Xvfb without a window manager) lacks the window-manager atoms until
// some client creates them. JUCE looks those up only if they exist, and then sets a
// property named by atom 0, which makes Xlib end the process. Creating them first, and
// keeping the connection open so the server does not reset and forget them, gives JUCE
// what any desktop has.

#include "HostCheck.h"

#include <X11/Xlib.h>

namespace HostCheck
{
BareDisplay::BareDisplay()
{
    auto* display = XOpenDisplay (nullptr);
    connection = display;

    if (display == nullptr)
        return;

    for (auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                        "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
        XInternAtom (display, name, False);

    XSync (display, False);
}

BareDisplay::~BareDisplay()
{
    if (connection != nullptr)
        XCloseDisplay (static_cast<Display*> (connection));
}
}
