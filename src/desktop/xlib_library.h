#pragma once
// The Xlib and XInput functions the desktop side calls, opened on first use
// (see system_library.h). Xlib's `Status` macro is taken back: ours is a type.

#include "desktop/system_library.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#undef Status

#define MOUSECFG_XLIB_FUNCTIONS(F)                                                                 \
    F(XOpenDisplay)                                                                                \
    F(XCloseDisplay)                                                                               \
    F(XQueryExtension)                                                                             \
    F(XChangePointerControl)                                                                       \
    F(XSync)
#define MOUSECFG_XI_FUNCTIONS(F) F(XIQueryVersion)

namespace mousecfg {
MOUSECFG_SYSTEM_LIBRARY(XlibLibrary, "libX11.so.6", MOUSECFG_XLIB_FUNCTIONS)
MOUSECFG_SYSTEM_LIBRARY(XiLibrary, "libXi.so.6", MOUSECFG_XI_FUNCTIONS)
} // namespace mousecfg
