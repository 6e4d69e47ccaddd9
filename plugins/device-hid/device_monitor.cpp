/*
 * Runs the mouse monitor on a thread of its own. Start builds a MonitorLoop, lets it note the
 * matching hidraw nodes already present and open the event node, and then moves it into the
 * thread. The thread polls the wake eventfd, the udev watch and the event node. Hotplug events
 * update the set of present nodes and post a presence message on the first arrival and on the last
 * removal, and input reports are decoded and posted as device events. Stop writes to the eventfd
 * and joins, while monitor_thread_ lets a call from the callback be refused instead of
 * deadlocking.
 */
#include "device_monitor.h"

#include "common/trace.h"
#include "event_report.h"
#include "hid_system.h"

#include <array>
#include <cerrno>
#include <memory>
#include <poll.h>
#include <set>
#include <string>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>

namespace torvane {
namespace {

// Sent as wParam of the presence message.
constexpr uintptr_t kArrived = 1;
constexpr uintptr_t kRemoved = 0;

// Room for one input report read from hidraw; longer reports than the
// event layout are cut here and still decoded from their first bytes.
constexpr std::size_t kInputReadSize = 64;

// Owned by the thread's lambda, so it is destroyed when that thread ends, which closes the event
// node; the wake descriptor stays with DeviceMonitor, which closes it after the join.
class MonitorLoop {
  public:
    MonitorLoop(const DeviceId& id, const MonitorTarget& target, HotplugWatchPtr watch, int wake_fd)
        : id_(id), target_(target), watch_(std::move(watch)), wake_fd_(wake_fd) {}
    MonitorLoop(const MonitorLoop&) = delete;
    MonitorLoop& operator=(const MonitorLoop&) = delete;
    ~MonitorLoop() { CloseInput(); }

    // Notes the nodes present now; runs before the thread starts, so a node
    // that appears later always comes as an event.
    void ScanPresent();
    void Run();

  private:
    void TakeHotplugEvents();
    void OnAdded(const HidNode& node);
    void OnRemoved(const std::string& devnode);
    void ReadInput();
    void OpenInput(const HidNode& node);
    void CloseInput();
    void Post(unsigned msg, uintptr_t wParam, intptr_t lParam) const {
        target_.callback(target_.ctx, msg, wParam, lParam);
    }

    DeviceId id_;
    MonitorTarget target_;
    HotplugWatchPtr watch_;
    int wake_fd_;
    std::set<std::string> present_;
    int input_fd_ = -1;
    std::string input_node_;
};

void MonitorLoop::ScanPresent() {
    const auto nodes = ListHidNodes();
    for (const auto& node : nodes) {
        if (BelongsTo(node, id_)) {
            present_.insert(node.devnode);
        }
    }
    // With no preferred USB device, this takes the first listed node of the mouse that serves the
    // event role.
    if (auto event_node = SelectNode(nodes, id_, InterfaceRole::kEvent, {})) {
        OpenInput(*event_node);
    }
}

void MonitorLoop::Run() {
    for (;;) {
        // Rebuilt on each pass so that an event node opened or closed during the last pass is
        // watched or dropped by this poll.
        std::array<pollfd, 3> fds{{{wake_fd_, POLLIN, 0},
                                   {HotplugFd(*watch_), POLLIN, 0},
                                   {input_fd_, POLLIN, 0}}}; // -1 is skipped by poll
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            mousecfg::DebugTrace("Torvane: monitor poll failed (errno %d), monitor ends\n", errno);
            return;
        }
        // A wake-up ends the loop at once, even when hotplug events or input are also pending.
        if (fds[0].revents != 0) {
            return;
        }
        if (fds[1].revents != 0) {
            TakeHotplugEvents();
        }
        // TakeHotplugEvents may have closed the event node in this same pass, so readiness is only
        // trusted while the polled descriptor is still the open one.
        if (fds[2].fd >= 0 && fds[2].fd == input_fd_ && fds[2].revents != 0) {
            ReadInput();
        }
    }
}

void MonitorLoop::TakeHotplugEvents() {
    HotplugEvent event;
    while (ReceiveHotplug(*watch_, event)) {
        if (event.action == HotplugAction::kAdded) {
            OnAdded(event.node);
        } else if (event.action == HotplugAction::kRemoved) {
            OnRemoved(event.node.devnode);
        }
        event = {};
    }
}

void MonitorLoop::OnAdded(const HidNode& node) {
    if (!BelongsTo(node, id_)) {
        return;
    }
    // Taken before the insert: with an empty set, the first interface posts the arrival; a second
    // interface of the same plug-in inserts but posts nothing.
    const bool first = present_.empty();
    // A node seen twice, for instance by ScanPresent and then by a hotplug event, changes nothing.
    if (!present_.insert(node.devnode).second) {
        return;
    }
    if (input_fd_ < 0 && DescriptorServes(node.report_descriptor, InterfaceRole::kEvent)) {
        OpenInput(node);
    }
    if (first) {
        Post(target_.presence_msg, kArrived, 0);
    }
}

void MonitorLoop::OnRemoved(const std::string& devnode) {
    // Nodes never recorded as present, including nodes of other devices, are ignored, since
    // removals can only be matched by node.
    if (present_.erase(devnode) == 0) {
        return;
    }
    if (devnode == input_node_) {
        CloseInput();
    }
    if (present_.empty()) {
        Post(target_.presence_msg, kRemoved, 0);
    }
}

void MonitorLoop::ReadInput() {
    std::array<uint8_t, kInputReadSize> report{};
    const ssize_t got = read(input_fd_, report.data(), report.size());
    // Nothing to read right now, so the descriptor stays open.
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
        return;
    }
    if (got <= 0) {
        // The node went away (ENODEV) or closed; udev reports the removal.
        CloseInput();
        return;
    }
    // Only the bytes actually read are passed on, so a read shorter than the report layout is
    // dropped by the decoder.
    const auto event = DecodeEventReport(std::span(report.data(), static_cast<std::size_t>(got)));
    if (event) {
        Post(target_.device_event_msg, event->code, event->value);
    }
}

void MonitorLoop::OpenInput(const HidNode& node) {
    // On failure input_fd_ stays negative, so OnAdded tries again with the next node that serves
    // the event role.
    input_fd_ = OpenInputNode(node.devnode);
    if (input_fd_ < 0) {
        mousecfg::DebugTrace("Torvane: cannot read events from %s\n", node.devnode.c_str());
        return;
    }
    input_node_ = node.devnode;
}

void MonitorLoop::CloseInput() {
    if (input_fd_ >= 0) {
        close(input_fd_);
    }
    // A negative descriptor makes poll skip the input slot and lets OnAdded open a new one.
    input_fd_ = -1;
    input_node_.clear();
}

} // namespace

DeviceMonitor::~DeviceMonitor() {
    Stop();
}

bool DeviceMonitor::OnMonitorThread() const {
    return monitor_thread_.load() == std::this_thread::get_id();
}

bool DeviceMonitor::Start(const DeviceId& id, const MonitorTarget& target) {
    if (OnMonitorThread()) {
        mousecfg::DebugTrace("Torvane: Open_DevMonitor from the monitor's callback refused\n");
        return false;
    }
    std::lock_guard lock(control_);
    // The thread may already be running a callback before monitor_thread_ is set, and the mutex
    // then makes it wait here.
    if (thread_.joinable() && thread_.get_id() == std::this_thread::get_id()) {
        return false; // a callback that ran before monitor_thread_ was set
    }
    // Any running monitor is stopped first, so a second Start restarts it.
    StopLocked();
    if (target.callback == nullptr) {
        mousecfg::DebugTrace("Torvane: Open_DevMonitor without a callback\n");
        return false;
    }
    auto watch = OpenHotplugWatch();
    if (!watch) {
        mousecfg::DebugTrace("Torvane: cannot watch hidraw devices through udev\n");
        return false;
    }
    const int wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_fd < 0) {
        mousecfg::DebugTrace("Torvane: eventfd failed (errno %d)\n", errno);
        return false;
    }
    auto loop = std::make_unique<MonitorLoop>(id, target, std::move(watch), wake_fd);
    // Runs before the thread exists, so nodes already present are recorded without posting
    // anything.
    loop->ScanPresent();
    try {
        thread_ = std::thread([loop = std::move(loop)] { loop->Run(); });
    } catch (const std::system_error& error) {
        mousecfg::DebugTrace("Torvane: monitor thread not started: %s\n", error.what());
        close(wake_fd);
        return false;
    }
    wake_fd_ = wake_fd;
    monitor_thread_ = thread_.get_id();
    return true;
}

void DeviceMonitor::Stop() {
    if (OnMonitorThread()) {
        mousecfg::DebugTrace("Torvane: Close_DevMonitor from the monitor's callback refused\n");
        return;
    }
    std::lock_guard lock(control_);
    StopLocked();
}

void DeviceMonitor::StopLocked() {
    if (!thread_.joinable()) {
        return;
    }
    // The thread may be inside a callback that calls in before
    // monitor_thread_ was set; it then waits here for Start to finish.
    if (thread_.get_id() == std::this_thread::get_id()) {
        mousecfg::DebugTrace("Torvane: monitor stop from the monitor's callback refused\n");
        return;
    }
    const uint64_t one = 1;
    // Adding 1 to the eventfd counter makes it readable, which wakes poll in Run.
    if (write(wake_fd_, &one, sizeof one) != static_cast<ssize_t>(sizeof one)) {
        mousecfg::DebugTrace("Torvane: waking the monitor failed (errno %d)\n", errno);
    }
    thread_.join();
    // Cleared after the join so that a later thread that happens to get the same id is not
    // mistaken for the monitor.
    monitor_thread_ = std::thread::id{};
    close(wake_fd_);
    wake_fd_ = -1;
}

} // namespace torvane
