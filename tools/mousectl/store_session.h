#pragma once
// The stores of the program folder, loaded the way the program loads them,
// for the commands that read or change the profiles and libraries. Changes go
// through the same library and profile operations the window uses, so the
// files are saved exactly as the program would save them.

#include "guns/gun_library.h"
#include "macros/macro_library.h"
#include "model/store_files.h"

#include <memory>

namespace mousectl {

struct StoreSession {
    explicit StoreSession(mousecfg::StoreAccess access);

    mousecfg::StoreFiles store;
    mousecfg::LoadedStores loaded;
    mousecfg::MacroLibrary macros;
    mousecfg::GunLibrary guns;
};

// What a command does with the stores.
enum class StoreUse {
    kChange, // may save them (and makes a missing Data.bin or profile.bin at once)
    kRead,   // reads them to write something else (an export); never writes them
    kLook,   // only shows them: a damaged store makes the exit code 1 after the output
};

// Loads the stores and reports what went wrong on the way to stderr. Returns
// null (after the message) when a store is there but cannot be read: saving
// over it would lose what it holds, and showing defaults in its place would
// mislead.
std::unique_ptr<StoreSession> OpenStores(StoreUse use = StoreUse::kChange);

// Runs `run(session)` on the loaded stores; 1 when they could not be loaded.
template <class Run> int WithStores(Run run, StoreUse use = StoreUse::kChange) {
    const auto session = OpenStores(use);
    if (!session) {
        return 1;
    }
    const int code = run(*session);
    return code == 0 && use == StoreUse::kLook && !session->loaded.problems.empty() ? 1 : code;
}

template <class Record> mousecfg::FolderLibrary<Record>& LibraryOf(StoreSession& session);

// Called after a library change: button entries the change refreshed in
// memory reach profile.bin now, as they would with the program's next save.
// Returns the exit code.
int SaveRefreshedProfiles(StoreSession& session, const mousecfg::LibraryChange& change);

} // namespace mousectl
