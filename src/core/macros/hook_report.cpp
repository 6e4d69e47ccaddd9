/*
 * Turns one input-hook report into a recorded key or button action. Mouse message numbers are
 * matched against a fixed table of buttons, and the wheel is skipped. Every other value goes
 * through the virtual-key translation with the layout's scan codes. RepeatFilter remembers the
 * last accepted report and drops an identical one that follows it.
 */
#include "macros/hook_report.h"

#include "macros/macro_actions.h"

#include <array>

namespace mousecfg {
namespace {

struct ButtonReport {
    std::uintptr_t value;
    std::intptr_t detail; // -1: any
    MouseKeyCode code;
    ActionKind kind;
};

constexpr std::array<ButtonReport, 10> kButtonReports = {{
    {kLeftDown, -1, MouseKeyCode::kLeft, ActionKind::kPress},
    {kLeftUp, -1, MouseKeyCode::kLeft, ActionKind::kRelease},
    {kRightDown, -1, MouseKeyCode::kRight, ActionKind::kPress},
    {kRightUp, -1, MouseKeyCode::kRight, ActionKind::kRelease},
    {kMiddleDown, -1, MouseKeyCode::kMiddle, ActionKind::kPress},
    {kMiddleUp, -1, MouseKeyCode::kMiddle, ActionKind::kRelease},
    {kExtraDown, 1, MouseKeyCode::kBack, ActionKind::kPress},
    {kExtraDown, 2, MouseKeyCode::kForward, ActionKind::kPress},
    {kExtraUp, 1, MouseKeyCode::kBack, ActionKind::kRelease},
    {kExtraUp, 2, MouseKeyCode::kForward, ActionKind::kRelease},
}};

RecordedInput Input(std::uint8_t code, ActionKind kind) {
    return {code, static_cast<std::uint8_t>(kind)};
}

} // namespace

std::optional<RecordedInput> TranslateHookReport(const HookReport& report,
                                                 const ScanCodeForVirtualKey& scan_code) {
    if (report.value == kWheel) {
        return std::nullopt;
    }
    for (const ButtonReport& button : kButtonReports) {
        // The first row whose message matches, and whose detail is -1 or equal to the report's,
        // wins; for example {kExtraDown, 2} gives the forward button pressed.
        if (button.value == report.value && (button.detail < 0 || button.detail == report.detail)) {
            return Input(static_cast<std::uint8_t>(button.code), button.kind);
        }
    }
    // Anything else is a virtual key (extra-button messages with another
    // detail included, as the hook never sends them).
    const KeyTranslation key =
        TranslateVirtualKey(static_cast<std::int32_t>(report.value), scan_code);
    // A keyboard report carries 0 in detail for a press; any other detail is taken as a release.
    return Input(key.key_code, report.detail == 0 ? ActionKind::kPress : ActionKind::kRelease);
}

bool RepeatFilter::Accept(const HookReport& report) {
    // Only the report just before is compared, so the same key reported again after some other
    // report passes.
    if (report == previous_) {
        return false;
    }
    previous_ = report;
    return true;
}

} // namespace mousecfg
