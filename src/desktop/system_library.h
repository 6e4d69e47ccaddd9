#pragma once
// The desktop's system libraries (GIO, Xlib, XInput) are opened when a call
// first needs them, not when a program starts: a mousectl command that never
// touches the pointer settings starts without loading them. Each library is
// a table of the functions we call (gio_library.h, xlib_library.h), bound
// once per process by the same binder as the plug-ins and kept open. A
// library that is missing or lacks one of them counts as absent, and the
// callers say so as they would for a desktop without the service.

#include "common/platform.h"
#include "common/plugin_exports.h"
#include "common/trace.h"

#include <optional>
#include <string>

namespace mousecfg {

// Opens `file` (a name the system's loader looks up) and fills a table of
// `Functions` through `for_each`. Empty, with the reason in the trace, when
// it cannot be opened or lacks a function.
template <class Functions, class ForEach>
std::optional<Functions> BindSystemLibrary(const char* file, ForEach for_each) {
    Functions functions{};
    std::string error;
    void* library = OpenPlugin(file, functions, for_each, error);
    if (library == nullptr) {
        DebugTrace("desktop: cannot open %s: %s\r\n", file, error.c_str());
        return std::nullopt;
    }
    if (const std::string missing = FirstMissingExport(functions, for_each); !missing.empty()) {
        DebugTrace("desktop: %s lacks %s\r\n", file, missing.c_str());
        platform::CloseLibrary(library);
        return std::nullopt;
    }
    return functions;
}

} // namespace mousecfg
