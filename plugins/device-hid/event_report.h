#pragma once
// The input report the plug-in expects on the mouse's event interface when
// the mouse changes DPI stage, report rate or button mode with its own
// buttons. The firmware's own layout is not published; this is the one the
// plug-in reads, kept here and nowhere else:
//
//   byte 0     kind of event: 0x05 report rate, 0x07 DPI stage, 0x08 button
//              mode (the high byte of the event code)
//   byte 1     low byte of the event code (0 for the three kinds above)
//   bytes 2-3  value, little-endian (stage 1-8, rate interval code, mode 1-2)
//   bytes 4-7  unused
//
// The report is unnumbered (no Report ID byte on the wire) and 8 bytes long;
// a shorter read is dropped. The program receives the event code as wParam
// and the value as lParam of the device-event message; it ignores kinds it
// does not know, so the plug-in forwards every report with a non-zero code.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace torvane {

struct EventReportLayout {
    std::size_t length;     // bytes of one input report
    std::size_t code_high;  // byte holding the event kind
    std::size_t code_low;   // byte holding the low byte of the event code
    std::size_t value_low;  // value, low byte
    std::size_t value_high; // value, high byte
};

inline constexpr EventReportLayout kEventReport{8, 0, 1, 2, 3};

struct DeviceEvent {
    uint16_t code;
    uint16_t value;
};

// The event carried by one input report, or nothing for a short report or
// one whose code is 0 (an idle report).
inline std::optional<DeviceEvent> DecodeEventReport(std::span<const uint8_t> report) {
    if (report.size() < kEventReport.length) {
        return std::nullopt;
    }
    const auto code =
        static_cast<uint16_t>(report[kEventReport.code_high] << 8 | report[kEventReport.code_low]);
    const auto value = static_cast<uint16_t>(report[kEventReport.value_high] << 8 |
                                             report[kEventReport.value_low]);
    if (code == 0) {
        return std::nullopt;
    }
    return DeviceEvent{code, value};
}

} // namespace torvane
