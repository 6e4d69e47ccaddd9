#pragma once
// The four report rates: the option the profile keeps (report_rate_index),
// the polling interval the mouse is sent (command 0x01) and the rate a user
// reads. An index outside 0..3 is sent as the 2 ms interval.

#include <array>
#include <cstdint>
#include <optional>

namespace mousecfg {

struct ReportRate {
    std::uint8_t interval_ms; // the code of command 0x01
    std::int32_t hertz;
};

// Indexed by report_rate_index.
inline constexpr std::array<ReportRate, 4> kReportRates = {
    {{8, 125}, {4, 250}, {2, 500}, {1, 1000}}};
inline constexpr std::int32_t kReportRateFallbackIndex = 2;

// The rate an index stands for; the fallback's for an index outside the table.
ReportRate ReportRateOf(std::int32_t report_rate_index);
// The index of a rate in hertz; nullopt when no option has it.
std::optional<std::int32_t> ReportRateIndexOfHertz(std::int32_t hertz);
// The index of an interval code; nullopt when no option sends it.
std::optional<std::int32_t> ReportRateIndexOfInterval(std::uint32_t interval_ms);

} // namespace mousecfg
