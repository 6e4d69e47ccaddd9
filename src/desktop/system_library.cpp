/*
 * Thin wrappers over dlopen and dlsym that trace a message on failure and return null. RTLD_NOW
 * resolves every symbol at open time, so a broken library fails here.
 */
#include "desktop/system_library.h"

#include "common/trace.h"

#include <dlfcn.h>

namespace mousecfg {

void* OpenSystemLibrary(const char* file) {
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        DebugTrace("desktop: cannot open %s: %s\r\n", file, dlerror());
    return library;
}

void* SystemLibraryFunction(void* library, const char* file, const char* name) {
    void* function = dlsym(library, name);
    if (function == nullptr)
        DebugTrace("desktop: %s lacks %s\r\n", file, name);
    return function;
}

} // namespace mousecfg
