// mousectl show: the current profile from the stores in the program folder,
// loaded the way the program loads them (a missing profile list gets its
// first profile), without writing anything. A damaged store is reported and
// makes the exit code 1.

#include "command.h"
#include "config/device_description.h"
#include "model/store_files.h"
#include "record_text.h"
#include "store_session.h"

#include <iostream>

namespace mousectl {
namespace {

using namespace mousecfg;

int Show(const Args& args, const LoadedStores& stores) {
    const DeviceDescription description = LoadDeviceDescription();
    const auto index = static_cast<std::size_t>(stores.index.current_profile_index);
    const ProfileRecord& profile = stores.profiles[index];
    if (args.flag("--json")) {
        std::cout << JsonObject()
                         .Add("profile", static_cast<std::int64_t>(index))
                         .Add("profiles", static_cast<std::int64_t>(stores.profiles.size()))
                         .AddRaw("current", ProfileView(profile, description.sensor_id).Json())
                         .str()
                  << "\n";
        return 0;
    }
    std::cout << "profile " << index + 1 << " of " << stores.profiles.size() << "\n";
    ProfileView(profile, description.sensor_id).Print(std::cout);
    return 0;
}

int RunShow(const Args& args) {
    if (!args.positional().empty()) {
        return Fail("show takes no arguments besides --json");
    }
    return WithStores([&](StoreSession& session) { return Show(args, session.loaded); },
                      StoreUse::kLook);
}

} // namespace

MOUSECTL_COMMAND("show", "show [--json]", "print the current profile of the program folder",
                 RunShow);

} // namespace mousectl
