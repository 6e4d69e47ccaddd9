#pragma once
// How the simulated mouse is set up: read from VMOUSE_* environment
// variables when the library is first used and again on VMouse_Reset().

#include "device/frame.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vmouse {

struct Settings {
    std::string trace_path;   // VMOUSE_TRACE: one line per call, appended
    std::string state_path;   // VMOUSE_STATE: decoded state as JSON
    std::string control_path; // VMOUSE_CONTROL: FIFO of control commands
    // VMOUSE_KEY: empty or malformed = frames travel plain; unset = the key of
    // the Data.ini beside the library (the model that folder describes).
    std::optional<mousecfg::FrameKey> key;
    std::array<uint8_t, 2> firmware = {0x01, 0x02}; // VMOUSE_FIRMWARE: high, low
    std::array<uint8_t, 6> status = {};             // VMOUSE_STATUS: status bytes 1..6
    bool present = true;                            // VMOUSE_PRESENT: attached at start
    // VMOUSE_FAULTS: control commands run at power-on, separated by ';'
    // ("fail set 3; delay 5"), for a process that cannot reach the FIFO in time.
    std::string faults;
};

Settings ReadSettings();

// The six-character key as the firmware holds it: the low 8 bits of each
// UTF-16 unit of the UTF-8 text (bytes that are not UTF-8 count as U+FFFD, as
// in the program). Anything but exactly six units gives no key, as a
// description without a six-character key leaves the link unscrambled.
std::optional<mousecfg::FrameKey> ParseLinkKey(std::string_view utf8);

// Exactly 2 * N hex digits, either case.
template <size_t N> std::optional<std::array<uint8_t, N>> ParseHexBytes(std::string_view text);

} // namespace vmouse
