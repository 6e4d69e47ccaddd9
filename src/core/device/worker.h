#pragma once
// The download worker: one thread that waits for thread message 1648 and
// runs the settings download, so the UI thread never waits for the mouse.
//
// The UI thread hands over a snapshot copy of the current profile with each
// request; edits made while a download runs change the next download, never
// the frames of this one. The worker owns LastApplied, touches no window, no
// profile list and no store file: when a download ends it reports through the
// message callback, and the receiver saves the stores on its own thread.

#include "common/messages.h"
#include "device/download.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace mousecfg {

// Sent to the callback when a requested download has finished: wParam 0,
// lParam = the number RequestDownload returned.
inline constexpr unsigned kMsgDownloadFinished = kMsgStartDownload;

class DownloadWorker {
  public:
    // CONTEXT's link, description and pointer settings must outlive the
    // worker. LAST_APPLIED: the profile current at start (copied), or null
    // when the host's pointer settings are unknown (all four are then applied
    // once). DONE (may be null) is called on the worker thread.
    DownloadWorker(const DownloadContext& context, const ProfileRecord* last_applied,
                   MessageCallback done, void* done_ctx);
    // Ends after the download in hand; requests still queued are dropped.
    ~DownloadWorker();
    DownloadWorker(const DownloadWorker&) = delete;
    DownloadWorker& operator=(const DownloadWorker&) = delete;

    // UI thread: copies CURRENT and posts 1648 (wParam 0) with the copy.
    // Returns the request's number, counted from 1.
    uint64_t RequestDownload(const ProfileRecord& current);
    // A thread message without a snapshot. Only 1648 with wParam 0 starts a
    // download, and only when it carries a snapshot; all else is ignored.
    void PostThreadMessage(unsigned msg, uintptr_t wparam, intptr_t lparam);

    // What the last finished download sent.
    WireTally LastTally() const;
    // What download `request` sent, once it has finished (its completion
    // message has been posted); empty when unknown or already taken. The
    // tallies of the last few downloads are kept until taken.
    std::optional<WireTally> TakeTally(uint64_t request);

  private:
    struct ThreadMessage {
        unsigned msg = 0;
        uintptr_t wparam = 0;
        intptr_t lparam = 0;
        std::unique_ptr<const ProfileRecord> snapshot;
    };

    void Post(ThreadMessage message);
    void Run();
    void Handle(const ThreadMessage& message);

    const DownloadContext context_;
    std::optional<ProfileRecord> last_applied_; // worker thread only
    const MessageCallback done_;
    void* const done_ctx_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<ThreadMessage> queue_;
    bool stopping_ = false;
    uint64_t requests_ = 0;
    WireTally last_tally_;
    std::deque<std::pair<uint64_t, WireTally>> finished_; // by request number, oldest first
    std::thread thread_; // last: starts once everything above exists
};

} // namespace mousecfg
