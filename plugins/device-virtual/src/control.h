#pragma once
// Control commands, one per line: what a person at the mouse or a flaky
// cable would do to the simulated device.
//
//   plug | unplug             attach / detach (posts the presence message)
//   stage N | rate CODE | mode N   the mouse's own buttons (posts the device event)
//   fail set|get|write|open COUNT   the next COUNT calls of that kind fail
//   delay MS                  every I/O call takes MS milliseconds

#include <optional>
#include <string_view>

namespace vmouse {

enum class ControlVerb { kPlug, kUnplug, kStage, kRate, kMode, kFail, kDelay };

// Which calls a `fail` command makes fail.
enum class FaultKind { kSet, kGet, kWrite, kOpen };

struct ControlCommand {
    ControlVerb verb = ControlVerb::kPlug;
    FaultKind fault = FaultKind::kSet; // kFail only
    unsigned value = 0;                // N, CODE, COUNT or MS
};

// Words are separated by blanks; surrounding blanks and a trailing CR are
// ignored. nullopt for anything else, including numbers out of range.
std::optional<ControlCommand> ParseControlLine(std::string_view line);

} // namespace vmouse
