/*
 * Turns message 1325 into a DeviceEventOutcome and applies it to a profile in two separate steps,
 * so a caller can inspect the change first. Decoding rebuilds the 32-bit event value, dispatches
 * on its top byte and range-checks the value. An accepted value becomes an outcome that asks for
 * the profile store to be saved; anything else becomes the default ignored outcome.
 */
#include "device/device_events.h"

#include "common/trace.h"
#include "model/report_rate.h"

#include <array>
#include <cstddef>

namespace mousecfg {
namespace {

// Top byte of the event value.
constexpr uint32_t kKindReportRate = 0x05;
constexpr uint32_t kKindDpiStage = 0x07;
constexpr uint32_t kKindButtonMode = 0x08;

// The mouse reports its new polling interval as the code it is sent; it also
// reports 3 ms, which the program counts as the fastest option.
constexpr uint32_t kThreeMsInterval = 3;
constexpr int32_t kThreeMsIndex = 3;

// Interval 3 is caught here and every other interval goes to the shared table; an empty result
// leaves the event ignored.
std::optional<int32_t> RateIndexOfInterval(uint32_t interval_ms) {
    if (interval_ms == kThreeMsInterval) {
        return kThreeMsIndex;
    }
    return ReportRateIndexOfInterval(interval_ms);
}

uint32_t EventValue(uintptr_t wparam, intptr_t lparam) {
    // Example: wParam 0x0703 and lParam 2 give 0x07030002, so kind 0x07 and value 2. Bits of
    // wParam above 16 are shifted out of the 32 bits.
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
            // Device stages count from 1, so value 2 becomes stage index 1. The range check keeps
            // the dpi_value lookup within 0..kDpiStageCount-1.
            const auto stage = static_cast<int32_t>(value - 1);
            DeviceEventOutcome outcome = Changed(DeviceEventKind::kDpiStage, stage);
            outcome.overlay_dpi_value = profile.dpi_value[stage];
            return outcome;
        }
        break;
    case kKindReportRate:
        if (const auto index = RateIndexOfInterval(value)) {
            return Changed(DeviceEventKind::kReportRate, *index);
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
    // An ignored outcome leaves the profile untouched.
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
