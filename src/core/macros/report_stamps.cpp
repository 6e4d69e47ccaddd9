/*
 * A mutex-guarded queue of stamped reports, at most 256 long with the oldest dropped first. Stamps
 * are pushed from the hook's thread and taken by the page.
 */
#include "macros/report_stamps.h"

#include <algorithm>

namespace mousecfg {

void ReportStamps::Push(unsigned msg, const HookReport& report, std::int64_t at_us) {
    std::lock_guard lock(mutex_);
    if (waiting_.size() >= kMaxWaiting) {
        waiting_.pop_front();
    }
    waiting_.push_back({msg, report, at_us});
}

std::optional<std::int64_t> ReportStamps::Take(unsigned msg, const HookReport& report) {
    std::lock_guard lock(mutex_);
    const auto found = std::find_if(waiting_.begin(), waiting_.end(), [&](const Stamp& stamp) {
        return stamp.msg == msg && stamp.report == report;
    });
    if (found == waiting_.end()) {
        return std::nullopt;
    }
    const std::int64_t at_us = found->at_us;
    // The matched stamp and every older one are removed, since reports are handled in the order
    // they came.
    waiting_.erase(waiting_.begin(), found + 1);
    return at_us;
}

} // namespace mousecfg
