#include "common/sleeper.h"

#include <numeric>
#include <thread>

namespace mousecfg {

void RealSleeper::SleepMs(int milliseconds) {
    if (milliseconds > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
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
