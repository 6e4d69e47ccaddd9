#pragma once
// A plug-in's exports looked up by name into a table of function pointers.
// `for_each(functions, visit)` names each entry of the table: it calls
// visit("ExportName", functions.entry) once per export.

#include "common/platform.h"

#include <string>
#include <type_traits>

namespace mousecfg {

// The first export the table lacks, or empty.
template <class Functions, class ForEach>
std::string FirstMissingExport(Functions functions, ForEach for_each) {
    std::string missing;
    for_each(functions, [&missing](const char* name, auto entry) {
        if (entry == nullptr && missing.empty()) {
            missing = name;
        }
    });
    return missing;
}

// Loads the library at `path` and fills `functions` from it (an export it
// lacks stays null). Null with `error` set when it cannot be loaded.
template <class Functions, class ForEach>
void* OpenPlugin(const std::string& path, Functions& functions, ForEach for_each,
                 std::string& error) {
    void* handle = platform::OpenLibrary(path, error);
    if (handle == nullptr) {
        return nullptr;
    }
    for_each(functions, [handle](const char* name, auto& entry) {
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(
            platform::LibrarySymbol(handle, name));
    });
    return handle;
}

} // namespace mousecfg
