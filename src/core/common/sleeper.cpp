#include "common/sleeper.h"

#include "common/platform.h"

#include <numeric>

namespace mousecfg {

void RealSleeper::SleepMs(int milliseconds) {
    SleepFrom(PauseClock::now(), milliseconds);
}

namespace {

// A sleeping thread is woken somewhat after its deadline (a tenth of a
// millisecond and more, by the system's timers and scheduling). The sleeper
// wakes itself this much early and waits out the rest on the clock, so a
// pause ends at its deadline rather than a wake-up later, and never before.
constexpr auto kWakeEarly = std::chrono::microseconds(250);

} // namespace

void RealSleeper::SleepFrom(PauseClock::time_point start, int milliseconds) {
    if (milliseconds <= 0) {
        return;
    }
    const PauseClock::time_point deadline = start + std::chrono::milliseconds(milliseconds);
    if (deadline - PauseClock::now() > kWakeEarly) {
        platform::SleepUntil(deadline - kWakeEarly);
    }
    while (PauseClock::now() < deadline) {
    }
}

void RecordingSleeper::SleepMs(int milliseconds) {
    std::lock_guard lock(mutex_);
    pauses_.push_back(milliseconds);
}

std::vector<int> RecordingSleeper::pauses() const {
    std::lock_guard lock(mutex_);
    return pauses_;
}

int RecordingSleeper::total_ms() const {
    std::lock_guard lock(mutex_);
    return std::accumulate(pauses_.begin(), pauses_.end(), 0);
}

void RecordingSleeper::clear() {
    std::lock_guard lock(mutex_);
    pauses_.clear();
}

} // namespace mousecfg
