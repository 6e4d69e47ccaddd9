#include "desktop/x11_pointer.h"

#include "desktop/xlib_library.h"
#include "device/pointer_units.h"

namespace mousecfg {
namespace {

// A connection of its own per call: the calls come from the download's
// thread, and the program's other X connections are not ours to share.
Display* OpenDisplay(const XlibLibrary& xlib, const std::string& display) {
    return xlib.XOpenDisplay(display.empty() ? nullptr : display.c_str());
}

} // namespace

bool XDisplayReachable(const std::string& display) {
    const XlibLibrary* xlib = XlibLibrary::Get();
    Display* x = xlib ? OpenDisplay(*xlib, display) : nullptr;
    if (!x)
        return false;
    xlib->XCloseDisplay(x);
    return true;
}

PointerHost X11PointerSettings::Host() const {
    return {kPointerMotion, "X11"};
}

Status X11PointerSettings::SetDoubleClickTime(int) {
    return Error{"X11 has no double-click time"};
}

Status X11PointerSettings::SetMotion(const PointerAcceleration& acceleration, int speed) {
    const XlibLibrary* xlib = XlibLibrary::Get();
    Display* x = xlib ? OpenDisplay(*xlib, display_) : nullptr;
    if (!x)
        return Error{"no X server on \"" + display_ + "\""};
    const XPointerControl control = XPointerControlFor(acceleration, speed);
    xlib->XChangePointerControl(x, True, True, control.numerator, control.denominator,
                                control.threshold);
    xlib->XSync(x, False);
    xlib->XCloseDisplay(x);
    return {};
}

Status X11PointerSettings::SetWheelScrollLines(int) {
    return Error{"X11 has no wheel lines"};
}

} // namespace mousecfg
