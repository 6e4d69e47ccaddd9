/*
 * Decides what macro recording can rely on. An empty DISPLAY is settled by WAYLAND_DISPLAY alone;
 * otherwise a short-lived connection checks for XInput 2, and WAYLAND_DISPLAY then picks X11 or
 * XWayland.
 */
#include "desktop/x11_session.h"

#include "desktop/xlib_library.h"

namespace mousecfg {
namespace {

bool HasXInput2(const std::string& display) {
    const XlibLibrary* xlib = XlibLibrary::Get();
    const XiLibrary* xi = XiLibrary::Get();
    Display* x = xlib && xi ? xlib->XOpenDisplay(display.c_str()) : nullptr;
    if (!x)
        return false;
    int opcode = 0;
    int event = 0;
    int error = 0;
    bool found = xlib->XQueryExtension(x, "XInputExtension", &opcode, &event, &error) != 0;
    if (found) {
        int major = 2;
        int minor = 0;
        // XIQueryVersion is given the version asked for (2.0) and writes back the server's, so a
        // server answering below 2 counts as lacking it.
        found = xi->XIQueryVersion(x, &major, &minor) == Success && major >= 2;
    }
    xlib->XCloseDisplay(x);
    return found;
}

} // namespace

RecordingSession CheckRecordingSession(const std::string& display,
                                       const std::string& wayland_display) {
    if (display.empty())
        return wayland_display.empty() ? RecordingSession::kNoServer : RecordingSession::kWayland;
    if (!HasXInput2(display))
        return RecordingSession::kNoServer;
    return wayland_display.empty() ? RecordingSession::kX11 : RecordingSession::kXWayland;
}

} // namespace mousecfg
