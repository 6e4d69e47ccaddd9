#pragma once
// Pauses between device frames. The program sleeps for real; tests use the
// recording sleeper to check the pauses a sequence asks for without waiting.

#include <chrono>
#include <mutex>
#include <vector>

namespace mousecfg {

class Sleeper {
  public:
    virtual ~Sleeper() = default;
    virtual void SleepMs(int milliseconds) = 0;
};

class RealSleeper final : public Sleeper {
  public:
    void SleepMs(int milliseconds) override;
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
