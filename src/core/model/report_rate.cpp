/*
 * Maps between a profile's stored report-rate index and its interval code and hertz, in both
 * directions, over the fixed four-row table.
 */
#include "model/report_rate.h"

#include <algorithm>
#include <cstddef>

namespace mousecfg {
namespace {

// Scans the table in order and returns the first matching row's position, or nullopt when no row
// matches.
template <class Match> std::optional<std::int32_t> IndexWhere(Match match) {
    const auto* found = std::find_if(kReportRates.begin(), kReportRates.end(), match);
    if (found == kReportRates.end()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(found - kReportRates.begin());
}

} // namespace

ReportRate ReportRateOf(std::int32_t report_rate_index) {
    if (report_rate_index < 0 ||
        report_rate_index >= static_cast<std::int32_t>(kReportRates.size())) {
        // An index such as -1 or 4 becomes 2, so it yields the 2 ms / 500 Hz row.
        report_rate_index = kReportRateFallbackIndex;
    }
    return kReportRates[static_cast<std::size_t>(report_rate_index)];
}

std::optional<std::int32_t> ReportRateIndexOfHertz(std::int32_t hertz) {
    return IndexWhere([&](const ReportRate& rate) { return rate.hertz == hertz; });
}

std::optional<std::int32_t> ReportRateIndexOfInterval(std::uint32_t interval_ms) {
    // The row's byte is compared at full width, so 258 matches no row instead of wrapping to 2.
    return IndexWhere([&](const ReportRate& rate) { return rate.interval_ms == interval_ms; });
}

} // namespace mousecfg
