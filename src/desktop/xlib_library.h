#pragma once
// The Xlib and XInput functions the desktop side calls, opened on first use
// (see system_library.h). Xlib's `Status` macro is taken back: ours is a type.

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#undef Status

namespace mousecfg {

struct XlibLibrary {
    decltype(&::XOpenDisplay) XOpenDisplay;
    decltype(&::XCloseDisplay) XCloseDisplay;
    decltype(&::XQueryExtension) XQueryExtension;
    decltype(&::XChangePointerControl) XChangePointerControl;
    decltype(&::XSync) XSync;

    // The bound table, or null when Xlib is absent.
    static const XlibLibrary* Get();
};

struct XiLibrary {
    decltype(&::XIQueryVersion) XIQueryVersion;

    // The bound table, or null when XInput is absent.
    static const XiLibrary* Get();
};

} // namespace mousecfg
