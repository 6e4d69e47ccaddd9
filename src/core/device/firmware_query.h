#pragma once
// The firmware version query run once at start when the device is present and
// the description asks for the check: the device's version bytes against
// the expected ones. What to do on a mismatch (ask, start the updater) is the
// window's business.

#include "config/device_description.h"
#include "device/device_link.h"

#include <cstdint>

namespace mousecfg {

enum class FirmwareMatch {
    kMatch,      // both bytes equal the expected version
    kMismatch,   // any difference, older or newer
    kUnreadable, // the device did not answer the query: nothing to ask
    kNotChecked, // Data.ini names no valid expected version: nothing to compare
};

struct FirmwareCheck {
    FirmwareMatch match = FirmwareMatch::kUnreadable;
    uint8_t device_high = 0; // reply byte 1
    uint8_t device_low = 0;  // reply byte 2
};

inline constexpr uint8_t kCommandFirmwareVersion = 0x80;
inline constexpr int kFirmwareQueryPauseMs = 30;

// Sends 80 00 00 00 00 00 00 7F, pauses 30 ms, reads the answer to a request
// of 80 and seven zero bytes, traces both versions, pauses 30 ms and compares.
FirmwareCheck QueryFirmwareVersion(DeviceLink& link, const DeviceDescription& description);

} // namespace mousecfg
