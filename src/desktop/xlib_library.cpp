/*
 * Binds each X table on the first Get into a function-local static, so every later call gets the
 * same table or the same null.
 */
#include "desktop/xlib_library.h"

#include "desktop/system_library.h"

namespace mousecfg {

const XlibLibrary* XlibLibrary::Get() {
    static const std::optional<XlibLibrary> bound =
        BindSystemLibrary<XlibLibrary>("libX11.so.6", [](XlibLibrary& f, auto&& visit) {
            visit("XOpenDisplay", f.XOpenDisplay);
            visit("XCloseDisplay", f.XCloseDisplay);
            visit("XQueryExtension", f.XQueryExtension);
            visit("XChangePointerControl", f.XChangePointerControl);
            visit("XSync", f.XSync);
        });
    return bound ? &*bound : nullptr;
}

const XiLibrary* XiLibrary::Get() {
    static const std::optional<XiLibrary> bound =
        BindSystemLibrary<XiLibrary>("libXi.so.6", [](XiLibrary& f, auto&& visit) {
            visit("XIQueryVersion", f.XIQueryVersion);
        });
    return bound ? &*bound : nullptr;
}

} // namespace mousecfg
