/*
 * Implements the system seam and hidapi on one process-wide FakeSystem, so tests control what the
 * plug-in sees. Nodes in nodes_ are what ListHidNodes returns and what hid_open_path and
 * OpenInputNode may open. hidapi transfers are recorded in calls_ and answered from
 * feature_reply_, input_packets_ or forced_. Input reports travel over one socket pair per opened
 * input node. Each hotplug event is queued in hotplug_ with one byte written to a pipe, so the
 * watch descriptor polls readable. Members are guarded by mutex_.
 */
#include "fake_system.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <hidapi.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fake {

// A function-local static, so there is one instance for the process, built on first use.
FakeSystem& FakeSystem::Get() {
    static FakeSystem system;
    return system;
}

// Closing the writer ends makes open readers see a hang-up. The watch pipe is not touched here;
// only WatchClosed closes it.
void FakeSystem::Reset() {
    std::lock_guard lock(mutex_);
    for (const auto& [devnode, fd] : input_writers_) {
        close(fd);
    }
    input_writers_.clear();
    nodes_.clear();
    open_fails_.clear();
    forced_.clear();
    feature_reply_ = {};
    input_packets_.clear();
    calls_.clear();
    open_handles_ = 0;
    watch_fails_ = false;
    hotplug_.clear();
}

void FakeSystem::AddNode(const torvane::HidNode& node) {
    std::lock_guard lock(mutex_);
    nodes_.push_back(node);
}

// The node is added before the event is queued, so a monitor that receives the arrival can already
// list and open it.
void FakeSystem::PlugNode(const torvane::HidNode& node) {
    AddNode(node);
    QueueHotplug({torvane::HotplugAction::kAdded, node});
}

// The node is removed and its input writers closed under one lock before the removal is queued,
// and the event carries only devnode.
void FakeSystem::UnplugNode(const std::string& devnode) {
    {
        std::lock_guard lock(mutex_);
        std::erase_if(nodes_, [&](const torvane::HidNode& n) { return n.devnode == devnode; });
        CloseInputsLocked(devnode);
    }
    torvane::HotplugEvent removal{torvane::HotplugAction::kRemoved, {}};
    removal.node.devnode = devnode;
    QueueHotplug(removal);
}

void FakeSystem::SetOpenFails(const std::string& devnode) {
    std::lock_guard lock(mutex_);
    open_fails_.push_back(devnode);
}

void FakeSystem::SetWatchFails() {
    std::lock_guard lock(mutex_);
    watch_fails_ = true;
}

// From now until Reset, every call of that op returns this value, while the copy into the caller's
// buffer still happens.
void FakeSystem::ForceResult(HidOp op, int result) {
    std::lock_guard lock(mutex_);
    forced_[op] = result;
}

void FakeSystem::SetFeatureReply(const std::array<uint8_t, 8>& reply) {
    std::lock_guard lock(mutex_);
    feature_reply_ = reply;
}

void FakeSystem::QueueInputPacket(const std::vector<uint8_t>& packet) {
    std::lock_guard lock(mutex_);
    input_packets_.push_back(packet);
}

// Returns false when no reader has opened the node or the send is not whole. MSG_NOSIGNAL makes a
// closed reader an error instead of raising SIGPIPE.
bool FakeSystem::SendInput(const std::string& devnode, const std::vector<uint8_t>& report) {
    std::lock_guard lock(mutex_);
    const auto it = input_writers_.find(devnode);
    return it != input_writers_.end() && send(it->second, report.data(), report.size(),
                                              MSG_NOSIGNAL) == static_cast<ssize_t>(report.size());
}

// A reader that closed its end shows as a hang-up on ours.
bool FakeSystem::InputOpen(const std::string& devnode) {
    std::lock_guard lock(mutex_);
    const auto [first, last] = input_writers_.equal_range(devnode);
    return std::any_of(first, last, [](const auto& entry) {
        pollfd fd{entry.second, POLLOUT, 0};
        return poll(&fd, 1, 0) == 1 && (fd.revents & POLLHUP) == 0;
    });
}

std::vector<HidCall> FakeSystem::Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
}

int FakeSystem::OpenHandles() {
    std::lock_guard lock(mutex_);
    return open_handles_;
}

std::vector<torvane::HidNode> FakeSystem::Nodes() {
    std::lock_guard lock(mutex_);
    return nodes_;
}

// An open succeeds only for a listed node that SetOpenFails has not marked.
bool FakeSystem::MayOpen(const std::string& devnode) {
    std::lock_guard lock(mutex_);
    const bool present = std::any_of(nodes_.begin(), nodes_.end(),
                                     [&](const auto& n) { return n.devnode == devnode; });
    return present &&
           std::find(open_fails_.begin(), open_fails_.end(), devnode) == open_fails_.end();
}

// Keeps a running count of live handles; OpenHandles returns 0 once each open is matched by a
// close.
void FakeSystem::HandleOpened(bool opened) {
    std::lock_guard lock(mutex_);
    open_handles_ += opened ? 1 : -1;
}

// Records the call; a get copies the feature reply after the report ID byte
// and a read takes the next queued packet. Returns what hidapi would: the
// forced result, or the number of bytes moved.
int FakeSystem::Record(HidOp op, const std::string& devnode, const unsigned char* data,
                       size_t length, unsigned char* reply_into) {
    std::lock_guard lock(mutex_);
    // The recorded bytes are the buffer as passed in, captured before a get or read overwrites it.
    calls_.push_back({op, devnode, std::vector<uint8_t>(data, data + length)});
    int moved = static_cast<int>(length);
    // Example: a get of 9 bytes copies the 8 reply bytes into data[1..8] and leaves data[0], the
    // report ID, as sent; a length of 1 copies nothing.
    if (op == HidOp::kGetFeature && length > 1) {
        std::memcpy(reply_into + 1, feature_reply_.data(), std::min(length - 1, size_t{8}));
    } else if (op == HidOp::kRead) {
        // An empty queue returns 0, like a read that timed out, and a packet longer than the
        // buffer is cut to length.
        moved = 0; // timeout
        if (!input_packets_.empty()) {
            const auto packet = input_packets_.front();
            input_packets_.erase(input_packets_.begin());
            moved = static_cast<int>(std::min(length, packet.size()));
            std::memcpy(reply_into, packet.data(), static_cast<size_t>(moved));
        }
    }
    const auto forced = forced_.find(op);
    return forced != forced_.end() ? forced->second : moved;
}

// The caller gets ends[0], and ends[1] is kept as the writer keyed by devnode for SendInput and
// InputOpen. SEQPACKET keeps each sent report a separate read, and SOCK_NONBLOCK matches the
// non-blocking open the seam promises.
int FakeSystem::OpenInput(const std::string& devnode) {
    std::lock_guard lock(mutex_);
    const bool present = std::any_of(nodes_.begin(), nodes_.end(),
                                     [&](const auto& n) { return n.devnode == devnode; });
    int ends[2];
    if (!present ||
        socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0) {
        return -1;
    }
    input_writers_.emplace(devnode, ends[1]);
    return ends[0];
}

bool FakeSystem::WatchFails() {
    std::lock_guard lock(mutex_);
    return watch_fails_;
}

// Creates the pipe on first use. If pipe2 fails, both ends stay -1 and OpenHotplugWatch returns
// nullptr.
int FakeSystem::WatchReadFd() {
    std::lock_guard lock(mutex_);
    if (watch_pipe_[0] < 0 && pipe2(watch_pipe_.data(), O_NONBLOCK | O_CLOEXEC) != 0) {
        watch_pipe_ = {-1, -1};
    }
    return watch_pipe_[0];
}

// Drops pending events along with the pipe, so the next watch starts empty and the next
// WatchReadFd creates a new pipe.
void FakeSystem::WatchClosed() {
    std::lock_guard lock(mutex_);
    for (int& fd : watch_pipe_) {
        if (fd >= 0) {
            close(fd);
        }
        fd = -1;
    }
    hotplug_.clear();
}

// Takes one token per event, so the read end stays readable while events remain. With no token to
// read or an empty queue, it returns false.
bool FakeSystem::PopHotplug(torvane::HotplugEvent& event) {
    std::lock_guard lock(mutex_);
    char token = 0;
    if (watch_pipe_[0] < 0 || read(watch_pipe_[0], &token, 1) != 1 || hotplug_.empty()) {
        return false;
    }
    event = hotplug_.front();
    hotplug_.erase(hotplug_.begin());
    return true;
}

// Like udev: only a watch that is open sees the event.
void FakeSystem::QueueHotplug(const torvane::HotplugEvent& event) {
    std::lock_guard lock(mutex_);
    // watch_pipe_[1] is -1 before the first watch and after WatchClosed, so such events are
    // dropped.
    if (watch_pipe_[1] < 0) {
        return;
    }
    hotplug_.push_back(event);
    const char token = 1;
    (void)!write(watch_pipe_[1], &token, 1);
}

// Caller holds mutex_. Closing the writers is what the reader and InputOpen see as a hang-up.
void FakeSystem::CloseInputsLocked(const std::string& devnode) {
    const auto [first, last] = input_writers_.equal_range(devnode);
    for (auto it = first; it != last; ++it) {
        close(it->second);
    }
    input_writers_.erase(first, last);
}

} // namespace fake

// ---- the seam of hid_system.h ----

namespace torvane {

// Empty, because all watch state lives in FakeSystem's one pipe and queue.
class HotplugWatch {};

// Deleting a watch closes the shared pipe and discards pending events.
void HotplugWatchDeleter::operator()(HotplugWatch* watch) const {
    fake::FakeSystem::Get().WatchClosed();
    delete watch;
}

std::vector<HidNode> ListHidNodes() {
    return fake::FakeSystem::Get().Nodes();
}

// Returns nullptr after SetWatchFails, or when the pipe cannot be created.
HotplugWatchPtr OpenHotplugWatch() {
    auto& system = fake::FakeSystem::Get();
    if (system.WatchFails() || system.WatchReadFd() < 0) {
        return nullptr;
    }
    return HotplugWatchPtr(new HotplugWatch);
}

int HotplugFd(HotplugWatch&) {
    return fake::FakeSystem::Get().WatchReadFd();
}

bool ReceiveHotplug(HotplugWatch&, HotplugEvent& event) {
    return fake::FakeSystem::Get().PopHotplug(event);
}

int OpenInputNode(const std::string& devnode) {
    return fake::FakeSystem::Get().OpenInput(devnode);
}

} // namespace torvane

// ---- hidapi ----

struct hid_device_ {
    // The handle keeps only its devnode, which Record logs with each call.
    std::string devnode;
};

extern "C" {

// Each successful open adds one to the count OpenHandles reports.
hid_device* HID_API_EXPORT HID_API_CALL hid_open_path(const char* path) {
    auto& system = fake::FakeSystem::Get();
    if (path == nullptr || !system.MayOpen(path)) {
        return nullptr;
    }
    system.HandleOpened(true);
    return new hid_device_{path};
}

// Only a non-null handle lowers the count.
void HID_API_EXPORT HID_API_CALL hid_close(hid_device* dev) {
    if (dev != nullptr) {
        fake::FakeSystem::Get().HandleOpened(false);
    }
    delete dev;
}

int HID_API_EXPORT HID_API_CALL hid_send_feature_report(hid_device* dev, const unsigned char* data,
                                                        size_t length) {
    return fake::FakeSystem::Get().Record(fake::HidOp::kSendFeature, dev->devnode, data, length,
                                          nullptr);
}

int HID_API_EXPORT HID_API_CALL hid_get_feature_report(hid_device* dev, unsigned char* data,
                                                       size_t length) {
    return fake::FakeSystem::Get().Record(fake::HidOp::kGetFeature, dev->devnode, data, length,
                                          data);
}

int HID_API_EXPORT HID_API_CALL hid_write(hid_device* dev, const unsigned char* data,
                                          size_t length) {
    return fake::FakeSystem::Get().Record(fake::HidOp::kWrite, dev->devnode, data, length, nullptr);
}

// The timeout argument is ignored, so a read never waits.
int HID_API_EXPORT HID_API_CALL hid_read_timeout(hid_device* dev, unsigned char* data,
                                                 size_t length, int) {
    return fake::FakeSystem::Get().Record(fake::HidOp::kRead, dev->devnode, data, length, data);
}

} // extern "C"
