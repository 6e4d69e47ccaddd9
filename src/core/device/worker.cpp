/*
 * Runs settings downloads on one dedicated thread fed by a queue guarded by mutex_.
 * RequestDownload numbers each request and queues a snapshot copy. Run waits on the condition
 * variable and takes one message at a time. Handle runs the download without holding the lock,
 * then files the tally under the lock and calls the completion callback. last_applied_ is used
 * only on the worker thread; the queue, counters and tallies are shared and touched only under
 * mutex_.
 */
#include "device/worker.h"

#include <utility>

namespace mousecfg {

DownloadWorker::DownloadWorker(const DownloadContext& context, const ProfileRecord* last_applied,
                               MessageCallback done, void* done_ctx)
    : context_(context), done_(done), done_ctx_(done_ctx) {
    // Copied in place: a record is too large to pass through the stack.
    if (last_applied)
        last_applied_.emplace(*last_applied);
    // The thread starts after the copy above, so Run never sees last_applied_ unset.
    thread_ = std::thread([this] { Run(); });
}

DownloadWorker::~DownloadWorker() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock so Run's wait predicate cannot miss it; Run then returns even with
        // messages still queued.
        stopping_ = true;
    }
    wake_.notify_one();
    // Join waits for a download already in Handle to finish.
    thread_.join();
}

uint64_t DownloadWorker::RequestDownload(const ProfileRecord& current) {
    ThreadMessage message{kMsgStartDownload, 0, 0, std::make_unique<ProfileRecord>(current)};
    uint64_t number = 0;
    {
        const std::lock_guard lock(mutex_);
        // Pre-increment makes the first request 1. The number travels in lparam so Handle can file
        // the tally under it.
        number = ++requests_;
        message.lparam = static_cast<intptr_t>(number);
        queue_.push_back(std::move(message));
    }
    wake_.notify_one();
    return number;
}

void DownloadWorker::PostThreadMessage(unsigned msg, uintptr_t wparam, intptr_t lparam) {
    Post({msg, wparam, lparam, nullptr});
}

void DownloadWorker::Post(ThreadMessage message) {
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(message));
    }
    wake_.notify_one();
}

WireTally DownloadWorker::LastTally() const {
    const std::lock_guard lock(mutex_);
    return last_tally_;
}

std::optional<WireTally> DownloadWorker::TakeTally(uint64_t request) {
    const std::lock_guard lock(mutex_);
    for (auto it = finished_.begin(); it != finished_.end(); ++it) {
        if (it->first == request) {
            const WireTally tally = it->second;
            finished_.erase(it);
            return tally;
        }
    }
    return std::nullopt;
}

void DownloadWorker::Run() {
    for (;;) {
        ThreadMessage message;
        {
            std::unique_lock lock(mutex_);
            // The predicate guards against spurious wakeups. stopping_ is checked first, so
            // shutdown wins over pending work.
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) {
                return;
            }
            message = std::move(queue_.front());
            queue_.pop_front();
        }
        // Handled with the lock released, so requests can be queued and tallies read during a long
        // download.
        Handle(message);
    }
}

void DownloadWorker::Handle(const ThreadMessage& message) {
    // Anything else, including a 1648 posted through PostThreadMessage without a snapshot, is
    // dropped.
    if (message.msg != kMsgStartDownload || message.wparam != 0 || !message.snapshot) {
        return;
    }
    const WireTally tally = DownloadSettings(context_, *message.snapshot, last_applied_);
    {
        const std::lock_guard lock(mutex_);
        last_tally_ = tally;
        // A receiver that never takes its tallies must not make this grow.
        constexpr std::size_t kKeptTallies = 16;
        // At 16 the oldest tally is evicted, so a request not taken before 16 later downloads
        // finish is gone and TakeTally returns nullopt.
        if (finished_.size() == kKeptTallies) {
            finished_.pop_front();
        }
        finished_.emplace_back(static_cast<uint64_t>(message.lparam), tally);
    }
    if (done_) {
        // Called after the tally is filed, so a receiver calling TakeTally with this lparam finds
        // it.
        done_(done_ctx_, kMsgDownloadFinished, 0, message.lparam);
    }
}

} // namespace mousecfg
