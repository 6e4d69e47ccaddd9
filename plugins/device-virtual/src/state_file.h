#pragma once
// The decoded device state as JSON, rewritten after every change so a test
// or a person can see what the mouse now holds. Colours and byte tables are
// lower-case hex strings in wire order.

#include "firmware.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vmouse {

// What the link itself is doing, beside the firmware's settings.
struct LinkState {
    bool present = false;
    bool monitor_open = false;
    bool feature_open = false;
    bool report_open = false;
    bool scrambling = false;
    uint16_t vendor_id = 0;
    uint16_t product_id = 0;
    unsigned bad_control_lines = 0; // control lines that are not a command
    unsigned malformed_calls = 0;   // null buffer or wrong length: refused, not traced
};

std::string RenderStateJson(const LinkState& link, const FirmwareState& firmware);

// Temporary file in the same folder, then rename: a reader sees the old or
// the new state, never half of one. False when the file cannot be written.
bool WriteFileAtomically(const std::string& path, std::string_view text);

} // namespace vmouse
