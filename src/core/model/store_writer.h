#pragma once
// The store writer: one thread that writes the store files, so the thread
// that changes the stores (the UI thread) never waits for the disk. Each save
// is a snapshot taken when it is asked for (the lists share their records, so
// taking one costs a pointer per record) and is written atomically as any
// save; a failure is handed to the failure handler on the writer's thread.
//
// Order: saves are written one at a time in the order they were asked for. A
// save of a file that is still waiting to be written takes the waiting one's
// place, so the last state asked for is the last written and the queue never
// holds more than one save per file. The destructor writes what is queued.

#include "common/result.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace mousecfg {

class StoreWriter {
  public:
    // Called on the writer's thread with the error of a save that failed.
    using FailureHandler = std::function<void(const Status& failure)>;

    explicit StoreWriter(FailureHandler on_failure = nullptr);
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Queues `save` (which writes the file named `file` from its own
    // snapshot) and returns at once.
    void Queue(std::string_view file, std::function<Status()> save);
    // Returns once every save queued before the call is written (or failed).
    void WaitUntilWritten();
    // Replaces the failure handler; the old one is not called after this
    // returns.
    void SetFailureHandler(FailureHandler on_failure);

  private:
    struct Job {
        std::string file;
        std::function<Status()> save;
    };

    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_; // a job was queued, or the writer ends
    std::condition_variable idle_; // the queue ran empty
    std::deque<Job> queue_;
    bool writing_ = false; // a job is out of the queue and being written
    bool stopping_ = false;
    FailureHandler on_failure_; // called with mutex_ released, see Run
    std::mutex failure_mutex_;  // held while the handler runs or is replaced
    std::thread thread_;        // last: starts once everything above exists
};

} // namespace mousecfg
