#include "desktop/x11_pointer.h"

#include "device/pointer_units.h"

#include <X11/Xlib.h>
#undef Status // Xlib's macro for int; ours is a type

namespace mousecfg {
namespace {

// A connection of its own per call: the calls come from the download's
// thread, and the program's other X connections are not ours to share.
Display* OpenDisplay(const std::string& display) {
    return XOpenDisplay(display.empty() ? nullptr : display.c_str());
}

} // namespace

bool XDisplayReachable(const std::string& display) {
    Display* x = OpenDisplay(display);
    if (!x)
        return false;
    XCloseDisplay(x);
    return true;
}

PointerHost X11PointerSettings::Host() const {
    return {kPointerMotion, "X11"};
}

Status X11PointerSettings::SetDoubleClickTime(int) {
    return Error{"X11 has no double-click time"};
}

Status X11PointerSettings::SetMotion(const PointerAcceleration& acceleration, int speed) {
    Display* x = OpenDisplay(display_);
    if (!x)
        return Error{"no X server on \"" + display_ + "\""};
    const XPointerControl control = XPointerControlFor(acceleration, speed);
    XChangePointerControl(x, True, True, control.numerator, control.denominator, control.threshold);
    XSync(x, False);
    XCloseDisplay(x);
    return {};
}

Status X11PointerSettings::SetWheelScrollLines(int) {
    return Error{"X11 has no wheel lines"};
}

} // namespace mousecfg
