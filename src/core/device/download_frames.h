#pragma once
// The single-setting frames of a download and the rules that fill them:
//
//   0x02  byte 1 = button_mode + 1 (1 office layer, 2 game layer)
//   0x01  byte 1 = polling interval code 8, 4, 2 or 1 from report_rate_index
//   0x0B  byte 1 = dpi_stage_index + 1
//   0x0C  bytes 1-3 = R, G, B of light_color
//   0x0D  byte 1 = light_mode, bytes 2-3 by mode (see LightingEffectParams)
//   0x10  byte 1 = colour table, byte 2 = 0x18 data bytes; a packet follows
//   0x04  byte 1 = lift-off code, byte 2 = key_response_ms
//   0x08  AA CC EE: the closing frame
//
// Values that do not fit a byte keep their low 8 bits.

#include "config/device_description.h"
#include "device/frame.h"
#include "model/profile_record.h"

#include <array>
#include <cstdint>

namespace mousecfg {

enum DownloadCommand : uint8_t {
    kCommandReportRate = 0x01,
    kCommandButtonMode = 0x02,
    kCommandLiftOff = 0x04,
    kCommandClosing = 0x08,
    kCommandDpiStage = 0x0B,
    kCommandLightColor = 0x0C,
    kCommandLightEffect = 0x0D,
    kCommandColorTable = 0x10,
};

// Colour tables announced with 0x10.
enum ColorTable : uint8_t {
    kColorTableCycle = 0, // the eight cycle_color values
    kColorTableDpi = 1,   // the eight dpi_color values
    kColorTableSlots = 3, // colours of the gun and colour-macro slots
};
inline constexpr uint8_t kColorTableDataBytes = 0x18; // eight colours, R G B each

// A value sent in one byte keeps its low 8 bits.
constexpr uint8_t LowByte(int64_t value) {
    return static_cast<uint8_t>(value & 0xFF);
}

inline constexpr FrameParams kClosingParams = {0xAA, 0xCC, 0xEE, 0, 0, 0};

// R, G, B of a stored colour 0x00BBGGRR.
std::array<uint8_t, 3> ColorBytes(uint32_t stored);

uint8_t ReportRateCode(int32_t report_rate_index);
// Bytes 1-3 of 0x0D.
std::array<uint8_t, 3> LightingEffectParams(const ProfileRecord& profile);
// Entry lift_off_distance of the description's codes, 0 outside 0..7.
uint8_t LiftOffCode(const DeviceDescription& description, int32_t lift_off_distance);
// The 32-byte packet after 0x10: the eight colours, then zeros.
DataPacket ColorTablePacket(const uint32_t (&colors)[kDpiStageCount]);

} // namespace mousecfg
