#pragma once
// DPI stages on the wire: each of the eight stage values becomes one code
// byte by the rule of the sensor, sent as the DPI stage table:
//
//   0x11 frame   byte 1 = dpi_stage_count, byte 2 = 8 (code bytes to follow)
//   packet       bytes 0-7 = the codes of stages 0-7, bytes 8-31 = 0
//
// The high-resolution mask (0x07, byte 2) marks the stages above the
// threshold of the sensors whose codes carry no range flag.

#include "config/device_description.h"
#include "device/download_channel.h"
#include "model/profile_record.h"

#include <array>
#include <cstdint>
#include <optional>

namespace mousecfg {

inline constexpr uint8_t kCommandDpiStageTable = 0x11;
inline constexpr uint8_t kCommandHighResolutionMask = 0x07;
inline constexpr int kDpiTablePacketPauseMs = 10;

using DpiStageCodes = std::array<uint8_t, kDpiStageCount>;

// The code of one stage value for SENSOR_ID, ignoring the stage-enable rule;
// 0 for a sensor without a rule.
uint8_t DpiStageCode(int32_t sensor_id, int32_t value);

// The eight codes of PROFILE, with the stage-enable rule for the sensors
// that have it: a disabled stage repeats the previous code with bit 7 set
// (0x80 for stage 0).
DpiStageCodes EncodeDpiStages(int32_t sensor_id, const ProfileRecord& profile);

// The high-resolution threshold of SENSOR_ID; nullopt when it has none.
std::optional<int32_t> HighResolutionThreshold(int32_t sensor_id);
// Bit i set when stage i's value lies above THRESHOLD.
uint8_t HighResolutionMask(int32_t threshold, const ProfileRecord& profile);

// Step 10 of a download: 0x11 (20 ms pause either way), then the codes packet
// (10 ms pause when written). Returns whether the packet was written.
bool SendDpiStages(DownloadChannel& channel, int32_t sensor_id, const ProfileRecord& profile);

// Step 14, for the sensors with a threshold only: 0x07 with the mask when the
// description has a lift-off setting; 20 ms pause either way.
void SendHighResolutionMask(DownloadChannel& channel, const DeviceDescription& description,
                            const ProfileRecord& profile);

} // namespace mousecfg
