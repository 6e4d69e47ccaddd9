#pragma once
// The monitor thread: tells the program when the selected mouse arrives or
// goes, and forwards the events the mouse reports on its event interface.
//
// It waits in poll() on three descriptors: a wake-up eventfd (Stop), the
// udev hotplug watch (hidraw nodes appearing and disappearing) and the
// event interface's hidraw node (input reports, event_report.h).
//
// Presence is tracked per hidraw node: the mouse counts as arrived when the
// first node of its VID/PID appears and as removed when the last one goes,
// so one plug-in posts one arrival and one removal however many interfaces
// it has. A removed node cannot be traced back to its USB ids (its sysfs
// entries are gone by then), so removals are matched by device node against
// the nodes seen present. Nodes already there when the monitor starts count
// as present but post nothing: the program learns about them from
// Open_ReportDevice.

#include "device/device_abi.h"
#include "device_selection.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace torvane {

struct MonitorTarget {
    TorvaneMessageCallback callback = nullptr;
    void* ctx = nullptr;
    unsigned device_event_msg = 0;
    unsigned presence_msg = 0;
};

class DeviceMonitor {
  public:
    DeviceMonitor() = default;
    DeviceMonitor(const DeviceMonitor&) = delete;
    DeviceMonitor& operator=(const DeviceMonitor&) = delete;
    ~DeviceMonitor();

    // Restarts the monitor when it runs already. False (and no thread) when
    // the callback is null or udev cannot be reached.
    bool Start(const DeviceId& id, const MonitorTarget& target);
    // Wakes the thread and joins it; returns at once when nothing runs.
    // Refused from the monitor's own callback, where joining would deadlock.
    void Stop();

  private:
    bool OnMonitorThread() const;
    void StopLocked();

    std::mutex control_;
    // Read without control_ so that a call from the callback is refused
    // before it could wait for a Stop that is joining this very thread.
    std::atomic<std::thread::id> monitor_thread_{};
    std::thread thread_;
    int wake_fd_ = -1;
};

} // namespace torvane
