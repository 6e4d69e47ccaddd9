#include "model/store_writer.h"

#include "common/platform.h"
#include "common/trace.h"

#include <utility>

namespace mousecfg {

StoreWriter::StoreWriter(FailureHandler on_failure)
    : on_failure_(std::move(on_failure)), thread_([this] { Run(); }) {}

StoreWriter::~StoreWriter() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void StoreWriter::Queue(std::string_view file, std::function<Status()> save) {
    {
        const std::lock_guard lock(mutex_);
        Job* waiting = nullptr;
        for (Job& job : queue_) {
            if (job.file == file) {
                waiting = &job;
            }
        }
        if (waiting != nullptr) {
            waiting->save = std::move(save); // the later state wins, in the earlier place
        } else {
            queue_.push_back({std::string(file), std::move(save)});
        }
    }
    wake_.notify_one();
}

void StoreWriter::WaitUntilWritten() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

void StoreWriter::SetFailureHandler(FailureHandler on_failure) {
    const std::lock_guard lock(failure_mutex_);
    on_failure_ = std::move(on_failure);
}

// The queue is emptied before the writer ends, so nothing asked for is lost
// at exit.
void StoreWriter::Run() {
    // A save of large stores takes tens of milliseconds of processor time;
    // the UI thread is served first.
    platform::YieldToOtherThreads();
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) {
            return; // stopping, and everything is written
        }
        Job job = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        lock.unlock();
        const Status saved = job.save();
        job.save = nullptr; // the snapshot goes before the writer says it is idle
        if (!saved.ok()) {
            DebugTrace("store writer: %s\r\n", saved.error().c_str());
            const std::lock_guard failure(failure_mutex_);
            if (on_failure_) {
                on_failure_(saved);
            }
        }
        lock.lock();
        writing_ = false;
        if (queue_.empty()) {
            idle_.notify_all();
        }
    }
}

} // namespace mousecfg
