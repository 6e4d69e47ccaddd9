/*
 * Opens the profile, macro and gun stores for a command. Before loading, each list file that
 * exists must open; then one StoreSession loads every store, with its macro and gun libraries
 * built over the loaded lists, the profiles and the current profile index. A list store that
 * opened but failed during the load ends the session with an error; other load problems are only
 * warned about. SaveRefreshedProfiles writes the profiles back after a library change has marked
 * them unsaved.
 */
#include "store_session.h"

#include "command.h"
#include "common/atomic_file.h"
#include "config/device_description.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

namespace mousectl {

using namespace mousecfg;

// The macros and guns initialisers read loaded, so they rely on loaded, and store before it, being
// declared earlier in the class.
StoreSession::StoreSession(StoreAccess access, const StoreParts& parts)
    : loaded(store.LoadAll(LoadDeviceDescription().sensor_id, u"Profile", access, parts)),
      macros(loaded.macros, loaded.profiles, loaded.index.current_profile_index, store),
      guns(loaded.guns, loaded.profiles, loaded.index.current_profile_index, store) {}

namespace {

constexpr std::string_view kListStores[] = {kProfileFileName, kMacroFileName, kGunFileName};

int FailUnreadable(const std::string& error, StoreUse use) {
    return Fail(error + (use == StoreUse::kChange ? "; nothing was changed" : ""));
}

} // namespace

bool ListStoresReadable(StoreUse use) {
    const StoreFiles store;
    for (const std::string_view name : kListStores) {
        std::error_code error;
        // A missing list file is not an error here; only one that exists and will not open stops
        // the command.
        if (!std::filesystem::exists(store.PathOf(name), error)) {
            continue;
        }
        if (auto file = ReadableFile::Open(store.PathOf(name)); !file.ok()) {
            FailUnreadable(file.error(), use);
            return false;
        }
    }
    return true;
}

std::unique_ptr<StoreSession> OpenStores(StoreUse use, const StoreParts& parts) {
    if (!ListStoresReadable(use)) {
        return nullptr;
    }
    auto session = std::make_unique<StoreSession>(
        use == StoreUse::kChange ? StoreAccess::kReadWrite : StoreAccess::kReadOnly, parts);
    // A store that opened but then failed to read (a disk error) is as bad.
    for (const std::string_view name : kListStores) {
        const auto& unreadable = session->loaded.unreadable;
        // Only list stores the load marked unreadable are looked at; their problem is found by its
        // text containing the file's path, and if none does, the store is passed over.
        if (std::find(unreadable.begin(), unreadable.end(), name) == unreadable.end()) {
            continue;
        }
        const std::string path = session->store.PathOf(name).string();
        for (const std::string& problem : session->loaded.problems) {
            if (problem.find(path) != std::string::npos) {
                FailUnreadable(problem, use);
                return nullptr;
            }
        }
    }
    // Reached only when no list store failed; every remaining problem is printed as a warning and
    // the session is still returned.
    for (const std::string& problem : session->loaded.problems) {
        Warn(problem);
    }
    return session;
}

template <> MacroLibrary& LibraryOf<MacroRecord>(StoreSession& session) {
    return session.macros;
}

template <> GunLibrary& LibraryOf<GunRecord>(StoreSession& session) {
    return session.guns;
}

int SaveRefreshedProfiles(StoreSession& session, const LibraryChange& change) {
    // Nothing to write when the change left the profiles saved; the result is 0 either way unless
    // the save fails.
    if (!change.profiles_unsaved) {
        return 0;
    }
    if (Status saved = session.store.SaveProfiles(session.loaded.profiles); !saved.ok()) {
        return Fail(
            saved.error() +
            "; the library change is saved, but the buttons that use it keep their old copy");
    }
    return 0;
}

} // namespace mousectl
