// Loaded into the program by ui_stall_bench (LD_PRELOAD): how long the UI
// thread leaves its events waiting. A thread of its own posts a time-stamped
// call to the UI thread's event loop every 2 ms (never more than one at a
// time) and notes how late each is run; a stall shows as one late call.
//
// SIGUSR1 starts a measurement (forgetting the last one); SIGUSR2 writes the
// measurement to the file named by UI_STALL_REPORT: calls, median, 99th
// percentile and worst lateness in milliseconds on the first line, then every
// call late by 1 ms or more, worst first, each with its time in seconds since
// the measurement started and how long the UI thread ran meanwhile (the
// processor time it used: a stall it did not run through is the machine's,
// other programs taking the processors, not the program's).

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <pthread.h>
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

// Loaded before the program's main(): the thread constructing the probe is
// the one that runs the program's event loop.
class Probe {
  public:
    Probe() {
        pthread_getcpuclockid(pthread_self(), &ui_thread_clock_);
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
                calls_.clear();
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
            const double ran_before = UiThreadMs();
            QMetaObject::invokeMethod(
                app,
                [this, posted, ran_before] {
                    const double late =
                        std::chrono::duration<double, std::milli>(Clock::now() - posted).count();
                    const double ran = UiThreadMs() - ran_before;
                    {
                        const std::lock_guard lock(mutex_);
                        calls_.push_back(
                            {late, std::chrono::duration<double>(posted - start_).count(), ran});
                    }
                    pending_ = false;
                },
                Qt::QueuedConnection);
        }
    }

    // Processor time the UI thread has used, in milliseconds.
    double UiThreadMs() const {
        timespec used{};
        clock_gettime(ui_thread_clock_, &used);
        return static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_nsec) / 1e6;
    }

    void Report() {
        std::vector<Call> calls;
        {
            const std::lock_guard lock(mutex_);
            calls = calls_;
        }
        std::vector<double> late;
        for (const Call& call : calls) {
            late.push_back(call.late_ms);
        }
        std::sort(late.begin(), late.end());
        std::sort(calls.begin(), calls.end(),
                  [](const Call& a, const Call& b) { return a.late_ms > b.late_ms; });
        calls.erase(std::find_if(calls.begin(), calls.end(),
                                 [](const Call& call) { return call.late_ms < 1.0; }),
                    calls.end());
        const auto at = [&](double share) {
            return late.empty() ? 0.0 : late[static_cast<std::size_t>(share * (late.size() - 1))];
        };
        const char* path = std::getenv("UI_STALL_REPORT");
        if (std::FILE* out = std::fopen(path != nullptr ? path : "ui_stall_report", "w")) {
            std::fprintf(out, "%zu %.2f %.2f %.2f\n", late.size(), at(0.5), at(0.99), at(1.0));
            for (const Call& call : calls) {
                std::fprintf(out, "%.2f ms at %.2f s, UI thread ran %.2f ms\n", call.late_ms,
                             call.at_s, call.ran_ms);
            }
            std::fclose(out);
        }
    }

    struct Call {
        double late_ms;
        double at_s;   // when it was posted, since start_
        double ran_ms; // processor time the UI thread used meanwhile
    };

    clockid_t ui_thread_clock_{};
    std::mutex mutex_;
    std::vector<Call> calls_;
    Clock::time_point start_;
    std::atomic<bool> measuring_{false};
    std::atomic<bool> pending_{false};
};

const Probe probe;

} // namespace
