#pragma once
// The desktop's system libraries (GIO, Xlib, XInput) are opened when a call
// first needs them, not when a program starts: a mousectl command that never
// touches the pointer settings starts without loading them. Each library is
// a table of the functions we call, bound once per process and kept open; a
// library that is missing or lacks one of them counts as absent, and the
// callers say so as they would for a desktop without the service.
//
// A table is declared from a list of function names, e.g.
//
//   #define MOUSECFG_XI_FUNCTIONS(F) F(XIQueryVersion)
//   MOUSECFG_SYSTEM_LIBRARY(XiLibrary, "libXi.so.6", MOUSECFG_XI_FUNCTIONS)
//
// and used as `if (const XiLibrary* xi = XiLibrary::Get()) xi->XIQueryVersion(...)`.

namespace mousecfg {

// The library's handle, opened once; null when it cannot be opened (the
// reason goes to the trace).
void* OpenSystemLibrary(const char* file);
// The function's address in `library`; null when it lacks it (traced).
void* SystemLibraryFunction(void* library, const char* file, const char* name);

} // namespace mousecfg

#define MOUSECFG_SYSTEM_LIBRARY_MEMBER(name) decltype(&::name) name = nullptr;
#define MOUSECFG_SYSTEM_LIBRARY_BIND(name)                                                         \
    table.name = reinterpret_cast<decltype(&::name)>(                                              \
        ::mousecfg::SystemLibraryFunction(library, kFile, #name));                                 \
    complete = complete && table.name != nullptr;

#define MOUSECFG_SYSTEM_LIBRARY(Table, file, FUNCTIONS)                                            \
    struct Table {                                                                                 \
        static constexpr const char* kFile = file;                                                 \
        FUNCTIONS(MOUSECFG_SYSTEM_LIBRARY_MEMBER)                                                  \
        /* The bound table, or null when the library is absent. */                                 \
        static const Table* Get() {                                                                \
            static const Table* const bound = []() -> const Table* {                               \
                void* library = ::mousecfg::OpenSystemLibrary(kFile);                              \
                if (library == nullptr)                                                            \
                    return nullptr;                                                                \
                static Table table;                                                                \
                bool complete = true;                                                              \
                FUNCTIONS(MOUSECFG_SYSTEM_LIBRARY_BIND)                                            \
                return complete ? &table : nullptr;                                                \
            }();                                                                                   \
            return bound;                                                                          \
        }                                                                                          \
    };
