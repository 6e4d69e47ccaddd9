#include "common/sleeper.h"

#include "common/platform.h"

#include <numeric>

namespace mousecfg {

void RealSleeper::SleepMs(int milliseconds) {
    SleepFrom(PauseClock::now(), milliseconds);
}

void RealSleeper::SleepFrom(PauseClock::time_point start, int milliseconds) {
    if (milliseconds > 0) {
        platform::SleepUntil(start + std::chrono::milliseconds(milliseconds));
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
