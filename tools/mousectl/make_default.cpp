// mousectl make-default: writes one default profile record, the program
// folder's Data/Default.pbin.

#include "command.h"
#include "common/atomic_file.h"
#include "common/name_text.h"
#include "model/profile_defaults.h"
#include "model/record_file.h"
#include "name_argument.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace mousectl {
namespace {

using namespace mousecfg;

bool ParseSensor(const std::string& text, std::int32_t& sensor) {
    const char* end = text.data() + text.size();
    // from_chars accepts no leading '+' or whitespace, and the check on stop refuses trailing
    // text. "12x" fails, as does any value outside int32.
    const auto [stop, error] = std::from_chars(text.data(), end, sensor);
    return error == std::errc() && stop == end;
}

int RunMakeDefault(const Args& args) {
    const auto sensor_text = args.option("--sensor");
    const auto output = args.option("-o");
    if (!sensor_text || !output) {
        return Fail("make-default needs --sensor N and -o FILE");
    }
    std::int32_t sensor = 0;
    if (!ParseSensor(*sensor_text, sensor)) {
        return Fail("--sensor takes a whole number, not '" + *sensor_text + "'");
    }
    // Negative numbers parse, so they get their own message here.
    if (sensor < 0) {
        return Fail("--sensor takes a sensor model number, 0 or more, not '" + *sensor_text + "'");
    }
    // Without --name, the empty word goes through the same checks as a typed name; spaces are
    // kept, not dropped.
    const auto name = NameArgument(args.option("--name").value_or(""), false);
    if (!name.ok()) {
        return Fail("--name: " + name.error());
    }
    ProfileRecord record = MakeDefaultRecord(sensor);
    WriteName(record.profile_name, *name);
    // The one record is serialised, then written atomically to the -o path.
    const auto bytes = BytesFromRecords(std::span(&record, 1));
    if (Status saved = SaveFileAtomically(*output, bytes); !saved.ok()) {
        return Fail(saved.error());
    }
    Say("wrote the default profile for sensor " + std::to_string(sensor) + " to " + *output);
    return 0;
}

} // namespace

MOUSECTL_COMMAND("make-default", "make-default --sensor N [--name TEXT] -o FILE",
                 "write a default profile record (59088 bytes) for a sensor", RunMakeDefault);

} // namespace mousectl
