/*
 * Turns profile fields into the parameter bytes of the single-setting frames and the colour-table
 * packet. The lighting-effect bytes come from a table indexed by light_mode: each entry names
 * which Param rule fills byte 2 and byte 3, and ParamValue computes that rule from the profile.
 * Every value is cut to its low byte, so values out of range wrap instead of failing.
 */
#include "device/download_frames.h"

#include "model/report_rate.h"

#include <algorithm>
#include <cstddef>

namespace mousecfg {
namespace {

// What bytes 2 and 3 of the lighting-effect frame carry.
enum class Param {
    kZero,
    kBrightness,
    kSpeed,
    kColorCode, // 2 for colour mode 1, otherwise the colour mode itself
    kFourMinusLength,
    kFourMinusSpeed,
    kColorOn,       // 1 when the colour mode is non-zero
    kColorAndSpeed, // colour code OR ((4 - speed) << 4)
};

struct EffectRule {
    Param byte2;
    Param byte3;
};

// Indexed by light_mode 0..11; any other mode sends zeros.
// clang-format off
constexpr std::array<EffectRule, 12> kEffectRules = {{
    {Param::kZero, Param::kZero},                    // 0
    {Param::kBrightness, Param::kColorCode},         // 1
    {Param::kSpeed, Param::kColorCode},              // 2
    {Param::kSpeed, Param::kBrightness},             // 3
    {Param::kSpeed, Param::kBrightness},             // 4
    {Param::kBrightness, Param::kColorCode},         // 5
    {Param::kFourMinusLength, Param::kColorCode},    // 6
    {Param::kFourMinusLength, Param::kColorCode},    // 7
    {Param::kBrightness, Param::kColorOn},           // 8
    {Param::kBrightness, Param::kColorAndSpeed},     // 9
    {Param::kBrightness, Param::kFourMinusSpeed},    // 10
    {Param::kBrightness, Param::kColorCode},         // 11
}};
// clang-format on

int64_t ColorCode(const ProfileRecord& p) {
    // Colour mode 1 becomes 2; any other mode, such as 3, is sent as it is.
    return p.color_mode == 1 ? 2 : p.color_mode;
}

uint8_t ParamValue(Param param, const ProfileRecord& p) {
    switch (param) {
    case Param::kZero:
        return 0;
    case Param::kBrightness:
        return LowByte(p.light_brightness);
    case Param::kSpeed:
        return LowByte(p.light_speed);
    case Param::kColorCode:
        return LowByte(ColorCode(p));
    case Param::kFourMinusLength:
        // A length of 5 gives -1, which LowByte sends as 0xFF.
        return LowByte(4 - int64_t{p.light_length});
    case Param::kFourMinusSpeed:
        return LowByte(4 - int64_t{p.light_speed});
    case Param::kColorOn:
        return p.color_mode != 0 ? 1 : 0;
    case Param::kColorAndSpeed:
        // Example: colour mode 1 and speed 1 give 2 | (3 << 4) = 0x32.
        return LowByte(ColorCode(p) | ((4 - int64_t{p.light_speed}) << 4));
    }
    // Reached only for a value outside the enumerators, which the switch does not cover.
    return 0;
}

} // namespace

std::array<uint8_t, 3> ColorBytes(uint32_t stored) {
    // Example: a stored 0x00112233 gives R 0x33, G 0x22, B 0x11.
    return {LowByte(stored), LowByte(stored >> 8), LowByte(stored >> 16)};
}

uint8_t ReportRateCode(int32_t report_rate_index) {
    // Sends the interval_ms of the rate that ReportRateOf returns for the index.
    return ReportRateOf(report_rate_index).interval_ms;
}

std::array<uint8_t, 3> LightingEffectParams(const ProfileRecord& profile) {
    const int32_t mode = profile.light_mode;
    // A mode outside 0..11 still sends its own byte, with zeros after it; mode 12 gives {0x0C, 0,
    // 0}.
    if (mode < 0 || mode >= static_cast<int32_t>(kEffectRules.size())) {
        return {LowByte(mode), 0, 0};
    }
    const EffectRule& rule = kEffectRules[static_cast<size_t>(mode)];
    return {LowByte(mode), ParamValue(rule.byte2, profile), ParamValue(rule.byte3, profile)};
}

uint8_t LiftOffCode(const DeviceDescription& description, int32_t lift_off_distance) {
    // Any distance outside the description's list of codes, negative values included, is sent as
    // 0.
    if (lift_off_distance < 0 ||
        lift_off_distance >= static_cast<int32_t>(description.lift_off_codes.size())) {
        return 0;
    }
    return description.lift_off_codes[static_cast<size_t>(lift_off_distance)];
}

DataPacket ColorTablePacket(const uint32_t (&colors)[kDpiStageCount]) {
    DataPacket packet{};
    for (size_t i = 0; i < kDpiStageCount; ++i) {
        const auto rgb = ColorBytes(colors[i]);
        // Colour i fills bytes 3i to 3i+2; the bytes after the last colour stay zero.
        std::copy(rgb.begin(), rgb.end(), packet.begin() + 3 * static_cast<std::ptrdiff_t>(i));
    }
    return packet;
}

} // namespace mousecfg
