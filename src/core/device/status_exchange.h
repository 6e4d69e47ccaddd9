#pragma once
// The status read-modify-write: the device's status frame is read (0x83, then
// the 0x8B read) and written back as command 0x03 with only the lift-off
// switch and byte 4 changed. Run as step 3 of every download, and on the UI
// thread when the device is found at start or arrives.
//
//   0x03 frame   byte 0 = 0x03
//                bytes 1, 2, 5, 6 = the device's own bytes, as read
//                byte 3 = as read, bit 3 = lift-off switched on
//                byte 4 = 0x40

#include "device/device_connection.h"
#include "device/download_channel.h"

#include <cstdint>
#include <functional>

namespace mousecfg {

inline constexpr uint8_t kCommandStatusWrite = 0x03;
inline constexpr uint8_t kStatusLiftOffBit = 0x08; // in byte 3
inline constexpr uint8_t kStatusByte4 = 0x40;

// The plain 0x03 frame for a status REPLY (unscrambled, as read); bit 3 of
// byte 3 is set only when LIFT_OFF_ENABLE is exactly 1.
Frame StatusWriteFrame(const Frame& reply, int32_t lift_off_enable);

// Reads the status and sends the 0x03 frame (20 ms pause when accepted);
// returns whether the device accepted the 0x03 frame. When the read fails
// nothing is written, so the device's bytes are never replaced by zeros.
// Holds the link for the whole exchange.
bool ExchangeDeviceStatus(DownloadChannel& channel, int32_t lift_off_enable);
bool ExchangeDeviceStatus(DeviceLink& link, int32_t lift_off_enable);

// The exchange a DeviceConnection runs on start and arrival. LIFT_OFF_ENABLE
// is asked each time, so it reads the current profile as it is then.
DeviceConnection::StatusExchange MakeStatusExchange(std::function<int32_t()> lift_off_enable);

} // namespace mousecfg
