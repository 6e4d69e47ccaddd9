// mousectl show: the current profile from the stores in the program folder,
// loaded the way the program loads them (a missing profile list gets its
// first profile).

#include "command.h"
#include "config/device_description.h"
#include "model/store_files.h"
#include "record_text.h"

#include <iostream>

namespace mousectl {
namespace {

using namespace mousecfg;

int RunShow(const Args& args) {
    const DeviceDescription description = LoadDeviceDescription();
    const LoadedStores stores = StoreFiles().LoadAll(description.sensor_id, u"Profile");
    for (const std::string& problem : stores.problems) {
        std::cerr << "mousectl: " << problem << "\n";
    }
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

} // namespace

MOUSECTL_COMMAND("show", "show [--json]", "print the current profile of the program folder",
                 RunShow);

} // namespace mousectl
