// Loaded into the program by ui_stall_bench (LD_PRELOAD): how long the UI
// thread leaves its events waiting. A thread of its own posts a time-stamped
// call to the UI thread's event loop every 2 ms (never more than one at a
// time) and notes how late each is run; a stall shows as one late call.
//
// SIGUSR1 starts a measurement (forgetting the last one); SIGUSR2 writes the
// measurement to the file named by UI_STALL_REPORT: calls, median, 99th
// percentile and worst lateness in milliseconds on the first line, then every
// call late by 1 ms or more, worst first, each with its time in seconds since
// the measurement started.

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<int> start_requests{0};
std::atomic<int> report_requests{0};

extern "C" void OnStart(int) {
    start_requests.fetch_add(1);
}
extern "C" void OnReport(int) {
    report_requests.fetch_add(1);
}

class Probe {
  public:
    Probe() {
        std::signal(SIGUSR1, OnStart);
        std::signal(SIGUSR2, OnReport);
        std::thread([this] { Run(); }).detach();
    }

  private:
    void Run() {
        int started = 0;
        int reported = 0;
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (const int now = start_requests.load(); now != started) {
                started = now;
                const std::lock_guard lock(mutex_);
                lateness_ms_.clear();
                at_s_.clear();
                start_ = Clock::now();
                measuring_ = true;
            }
            if (const int now = report_requests.load(); now != reported) {
                reported = now;
                Report();
            }
            QCoreApplication* app = QCoreApplication::instance();
            if (app == nullptr || !measuring_ || pending_.exchange(true)) {
                continue;
            }
            const Clock::time_point posted = Clock::now();
            QMetaObject::invokeMethod(
                app,
                [this, posted] {
                    const double late =
                        std::chrono::duration<double, std::milli>(Clock::now() - posted).count();
                    {
                        const std::lock_guard lock(mutex_);
                        lateness_ms_.push_back(late);
                        at_s_.push_back(std::chrono::duration<double>(posted - start_).count());
                    }
                    pending_ = false;
                },
                Qt::QueuedConnection);
        }
    }

    void Report() {
        std::vector<double> late;
        std::vector<std::pair<double, double>> worst; // lateness, when
        {
            const std::lock_guard lock(mutex_);
            late = lateness_ms_;
            for (std::size_t i = 0; i < late.size(); ++i) {
                worst.emplace_back(late[i], at_s_[i]);
            }
        }
        std::sort(late.begin(), late.end());
        std::sort(worst.rbegin(), worst.rend());
        worst.erase(std::find_if(worst.begin(), worst.end(),
                                 [](const auto& stall) { return stall.first < 1.0; }),
                    worst.end());
        const auto at = [&](double share) {
            return late.empty() ? 0.0 : late[static_cast<std::size_t>(share * (late.size() - 1))];
        };
        const char* path = std::getenv("UI_STALL_REPORT");
        if (std::FILE* out = std::fopen(path != nullptr ? path : "ui_stall_report", "w")) {
            std::fprintf(out, "%zu %.2f %.2f %.2f\n", late.size(), at(0.5), at(0.99), at(1.0));
            for (const auto& [ms, when] : worst) {
                std::fprintf(out, "%.2f ms at %.2f s\n", ms, when);
            }
            std::fclose(out);
        }
    }

    std::mutex mutex_;
    std::vector<double> lateness_ms_;
    std::vector<double> at_s_; // when each call was posted, since start_
    Clock::time_point start_;
    std::atomic<bool> measuring_{false};
    std::atomic<bool> pending_{false};
};

const Probe probe;

} // namespace
