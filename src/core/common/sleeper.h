#pragma once
// Pauses between device frames. The program sleeps for real; tests use the
// recording sleeper to check the pauses a sequence asks for without waiting.

#include <chrono>
#include <mutex>
#include <vector>

namespace mousecfg {

using PauseClock = std::chrono::steady_clock;

class Sleeper {
  public:
    virtual ~Sleeper() = default;
    virtual void SleepMs(int milliseconds) = 0;
    // A pause that began at START (not later than now): it ends at START +
    // MILLISECONDS, so time already spent since START is part of it. A
    // sleeper that does not wait for real sees only the length.
    virtual void SleepFrom(PauseClock::time_point start, int milliseconds) {
        (void)start;
        SleepMs(milliseconds);
    }
};

// Sleeps to an absolute deadline and ends there, never before it: the
// lateness of the system's wake-up is not added to the pause.
class RealSleeper final : public Sleeper {
  public:
    void SleepMs(int milliseconds) override;
    void SleepFrom(PauseClock::time_point start, int milliseconds) override;
};

class RecordingSleeper final : public Sleeper {
  public:
    void SleepMs(int milliseconds) override;
    std::vector<int> pauses() const;
    int total_ms() const;
    void clear();

  private:
    mutable std::mutex mutex_;
    std::vector<int> pauses_;
};

} // namespace mousecfg
