#pragma once
// Reading the device's status frame: the read half of the status exchange.
// 0x83 asks the device to prepare its status, then the 0x8B request (with its
// checksum, 8B 00 00 00 00 00 00 74) is read back; reply bytes 1-6 are the
// device's own status bytes.

#include "device/device_link.h"

namespace mousecfg {

inline constexpr uint8_t kCommandStatusPrepare = 0x83;
inline constexpr uint8_t kCommandStatusRead = 0x8B;

// Sends 0x83 with no pause, then reads the reply to 0x8B. Callers that write
// the status back hold the link's sequence lock across both.
FrameReply ReadDeviceStatus(DeviceLink& link);

} // namespace mousecfg
