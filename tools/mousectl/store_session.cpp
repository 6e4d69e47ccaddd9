#include "store_session.h"

#include "command.h"
#include "common/atomic_file.h"
#include "config/device_description.h"

#include <filesystem>
#include <iostream>
#include <string_view>

namespace mousectl {

using namespace mousecfg;

StoreSession::StoreSession(StoreAccess access)
    : loaded(store.LoadAll(LoadDeviceDescription().sensor_id, u"Profile", access)),
      macros(loaded.macros, loaded.profiles, loaded.index.current_profile_index, store),
      guns(loaded.guns, loaded.profiles, loaded.index.current_profile_index, store) {}

std::unique_ptr<StoreSession> OpenStores(StoreUse use) {
    const StoreFiles store;
    for (const std::string_view name : {kProfileFileName, kMacroFileName, kGunFileName}) {
        std::error_code error;
        if (!std::filesystem::exists(store.PathOf(name), error)) {
            continue;
        }
        if (auto bytes = ReadWholeFile(store.PathOf(name)); !bytes.ok()) {
            Fail(bytes.error() + (use == StoreUse::kChange ? "; nothing was changed" : ""));
            return nullptr;
        }
    }
    auto session = std::make_unique<StoreSession>(
        use == StoreUse::kChange ? StoreAccess::kReadWrite : StoreAccess::kReadOnly);
    for (const std::string& problem : session->loaded.problems) {
        std::cerr << "mousectl: " << problem << "\n";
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
