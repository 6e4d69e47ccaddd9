#pragma once
// When the hook saw each report. Reports reach the page as posted messages,
// handled whenever the UI thread gets to them; a pause measured there would
// carry the UI's own delays. The hook's callback (on the plug-in's thread)
// stamps each report as it comes, and the page takes the stamp of the report
// it handles. Reports are handled in the order they came.

#include "macros/hook_report.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace mousecfg {

class ReportStamps {
  public:
    // Any thread.
    void Push(unsigned msg, const HookReport& report, std::int64_t at_us);
    // The stamp of the oldest waiting report equal to this one; older ones
    // that never arrived are dropped. Nullopt when it was never stamped.
    std::optional<std::int64_t> Take(unsigned msg, const HookReport& report);

  private:
    struct Stamp {
        unsigned msg;
        HookReport report;
        std::int64_t at_us;
    };
    static constexpr std::size_t kMaxWaiting = 256; // reports whose messages were lost

    std::mutex mutex_;
    std::deque<Stamp> waiting_;
};

} // namespace mousecfg
