// mousectl show: the current profile from the stores in the program folder,
// as the program would load it (a missing profile list gets its first
// profile), without writing anything. Only Data.bin and the current record
// are read, whatever the number of profiles; the other stores are only looked
// at. A damaged store is reported and makes the exit code 1.

#include "command.h"
#include "config/device_description.h"
#include "model/store_files.h"
#include "record_text.h"
#include "store_session.h"

#include <iostream>

namespace mousectl {
namespace {

using namespace mousecfg;

void Show(const Args& args, const CurrentProfileLook& look, std::int32_t sensor_id) {
    const auto index = static_cast<std::size_t>(look.index.current_profile_index);
    if (args.flag("--json")) {
        TextBuffer out;
        JsonWriter(out)
            .BeginObject()
            .Add("profile", static_cast<std::int64_t>(index))
            .Add("profiles", static_cast<std::int64_t>(look.profile_count))
            .AddRaw("current", ProfileView(look.profile, sensor_id).Json())
            .EndObject();
        std::cout << out.view() << "\n";
        return;
    }
    std::cout << "profile " << index + 1 << " of " << look.profile_count << "\n";
    ProfileView(look.profile, sensor_id).Print(std::cout);
}

int RunShow(const Args& args) {
    if (!args.positional().empty()) {
        return Fail("show takes no arguments besides --json");
    }
    if (!ListStoresReadable(StoreUse::kLook)) {
        return 1;
    }
    const std::int32_t sensor_id = LoadDeviceDescription().sensor_id;
    const CurrentProfileLook look = StoreFiles().LookAtCurrentProfile(sensor_id, u"Profile");
    for (const std::string& problem : look.problems) {
        Warn(problem);
    }
    Show(args, look, sensor_id);
    return look.problems.empty() ? 0 : 1;
}

} // namespace

MOUSECTL_COMMAND("show", "show [--json]", "print the current profile of the program folder",
                 RunShow);

} // namespace mousectl
