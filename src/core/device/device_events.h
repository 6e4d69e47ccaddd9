#pragma once
// Message 1325: the mouse changed a setting with its own buttons. The event
// value is (wParam << 16) XOR (lParam AND 0xFFFF) in 32 bits; its top byte is
// the kind and its low 16 bits the value:
//
//   kind  values         change                     the window then
//   0x07  1-8            dpi_stage_index = v - 1    selects the stage, posts 1129
//                                                   with that stage's dpi_value
//   0x05  1, 2, 3, 4, 8  report_rate_index =        selects the rate option
//                        3, 2, 3, 1, 0
//   0x08  1-2            button_mode = v - 1        switches the button page's layer
//
// Every change is saved to the profile store; anything else is ignored.
// Nothing goes back to the mouse.

#include "model/profile_record.h"

#include <cstdint>
#include <optional>

namespace mousecfg {

enum class DeviceEventKind {
    kIgnored,
    kDpiStage,   // dpi_stage_index changed
    kReportRate, // report_rate_index changed
    kButtonMode, // button_mode changed
};

struct DeviceEventOutcome {
    DeviceEventKind kind = DeviceEventKind::kIgnored;
    int32_t value = 0; // the field's new value
    // lParam of message 1129 (the DPI overlay): the new stage's dpi_value.
    std::optional<int32_t> overlay_dpi_value;
    bool save_profiles = false; // rewrite the profile store

    bool changed() const { return kind != DeviceEventKind::kIgnored; }
};

// What message 1325 does to PROFILE, without doing it.
DeviceEventOutcome DecodeDeviceButtonEvent(uintptr_t wparam, intptr_t lparam,
                                           const ProfileRecord& profile);
void ApplyDeviceEvent(const DeviceEventOutcome& outcome, ProfileRecord& profile);

// The handler: decodes, applies to PROFILE (the current one) and traces
// "OnButtonMsg 111111111111\r\n".
DeviceEventOutcome OnDeviceButtonEvent(uintptr_t wparam, intptr_t lparam, ProfileRecord& profile);

} // namespace mousecfg
