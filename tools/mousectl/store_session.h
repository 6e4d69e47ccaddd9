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
    // `parts`: the lists the command works on; the others are only looked at
    // (see StoreParts), so a command costs what its own lists cost.
    explicit StoreSession(mousecfg::StoreAccess access, const mousecfg::StoreParts& parts = {});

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

// Says on stderr (and returns false) when a list store is there but cannot be
// read: saving over it would lose what it holds, and showing defaults in its
// place would mislead. Nothing is read yet; the files are only opened.
bool ListStoresReadable(StoreUse use);

// Loads the stores and reports what went wrong on the way to stderr. Returns
// null (after the message) when a store is there but cannot be read.
std::unique_ptr<StoreSession> OpenStores(StoreUse use = StoreUse::kChange,
                                         const mousecfg::StoreParts& parts = {});

// Runs `run(session)` on the loaded stores; 1 when they could not be loaded.
template <class Run>
int WithStores(Run run, StoreUse use = StoreUse::kChange, const mousecfg::StoreParts& parts = {}) {
    const auto session = OpenStores(use, parts);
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
