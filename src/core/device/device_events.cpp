#include "device/device_events.h"

#include "common/trace.h"

#include <array>
#include <cstddef>

namespace mousecfg {
namespace {

// Top byte of the event value.
constexpr uint32_t kKindReportRate = 0x05;
constexpr uint32_t kKindDpiStage = 0x07;
constexpr uint32_t kKindButtonMode = 0x08;

// Interval code 1..8 reported by the mouse to report_rate_index; -1 = ignored.
constexpr std::array<int32_t, 9> kRateIndexOfCode = {-1, 3, 2, 3, 1, -1, -1, -1, 0};

uint32_t EventValue(uintptr_t wparam, intptr_t lparam) {
    return (static_cast<uint32_t>(wparam) << 16) ^ (static_cast<uint32_t>(lparam) & 0xFFFFu);
}

DeviceEventOutcome Changed(DeviceEventKind kind, int32_t value) {
    DeviceEventOutcome outcome;
    outcome.kind = kind;
    outcome.value = value;
    outcome.save_profiles = true;
    return outcome;
}

} // namespace

DeviceEventOutcome DecodeDeviceButtonEvent(uintptr_t wparam, intptr_t lparam,
                                           const ProfileRecord& profile) {
    const uint32_t event = EventValue(wparam, lparam);
    const uint32_t kind = event >> 24;
    const uint32_t value = event & 0xFFFFu;
    switch (kind) {
    case kKindDpiStage:
        if (value >= 1 && value <= kDpiStageCount) {
            const auto stage = static_cast<int32_t>(value - 1);
            DeviceEventOutcome outcome = Changed(DeviceEventKind::kDpiStage, stage);
            outcome.overlay_dpi_value = profile.dpi_value[stage];
            return outcome;
        }
        break;
    case kKindReportRate:
        if (value < kRateIndexOfCode.size() && kRateIndexOfCode[value] >= 0) {
            return Changed(DeviceEventKind::kReportRate, kRateIndexOfCode[value]);
        }
        break;
    case kKindButtonMode:
        if (value >= 1 && value <= 2) {
            return Changed(DeviceEventKind::kButtonMode, static_cast<int32_t>(value - 1));
        }
        break;
    default:
        break;
    }
    return {};
}

void ApplyDeviceEvent(const DeviceEventOutcome& outcome, ProfileRecord& profile) {
    switch (outcome.kind) {
    case DeviceEventKind::kDpiStage:
        profile.dpi_stage_index = outcome.value;
        break;
    case DeviceEventKind::kReportRate:
        profile.report_rate_index = outcome.value;
        break;
    case DeviceEventKind::kButtonMode:
        profile.button_mode = outcome.value;
        break;
    case DeviceEventKind::kIgnored:
        break;
    }
}

DeviceEventOutcome OnDeviceButtonEvent(uintptr_t wparam, intptr_t lparam, ProfileRecord& profile) {
    const DeviceEventOutcome outcome = DecodeDeviceButtonEvent(wparam, lparam, profile);
    ApplyDeviceEvent(outcome, profile);
    DebugTrace("OnButtonMsg 111111111111\r\n");
    return outcome;
}

} // namespace mousecfg
