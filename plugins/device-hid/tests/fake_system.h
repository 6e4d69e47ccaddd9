#pragma once
// A fake of what the plug-in asks of the system: hidapi's calls and the
// udev/sysfs seam (hid_system.h). Tests describe hidraw nodes, plug and
// unplug them, feed input reports, force results, and read back every
// buffer that was handed to hidapi.

#include "hid_system.h"

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace fake {

enum class HidOp { kSendFeature, kGetFeature, kWrite, kRead };

// One call into hidapi: which node, the buffer as handed over, its length.
struct HidCall {
    HidOp op;
    std::string devnode;
    std::vector<uint8_t> bytes;
};

class FakeSystem {
  public:
    static FakeSystem& Get();

    // Forgets every node, call and forced result; closes what is open.
    void Reset();

    // A node present from now on (no hotplug event).
    void AddNode(const torvane::HidNode& node);
    // A node that arrives: present, and an "add" event for the watch.
    void PlugNode(const torvane::HidNode& node);
    // A node that goes: gone, its input readers see end of file, and a
    // "remove" event carrying only the device node is queued.
    void UnplugNode(const std::string& devnode);

    void SetOpenFails(const std::string& devnode);
    void SetWatchFails();
    // hidapi returns this instead of the length it was given.
    void ForceResult(HidOp op, int result);
    void SetFeatureReply(const std::array<uint8_t, 8>& reply);
    void QueueInputPacket(const std::vector<uint8_t>& packet);

    // Sends one input report to whoever reads the node's input; false when
    // nobody has it open.
    bool SendInput(const std::string& devnode, const std::vector<uint8_t>& report);
    bool InputOpen(const std::string& devnode);

    std::vector<HidCall> Calls();
    int OpenHandles();

    // Used by the fake hidapi and seam functions.
    std::vector<torvane::HidNode> Nodes();
    bool MayOpen(const std::string& devnode);
    void HandleOpened(bool opened);
    int Record(HidOp op, const std::string& devnode, const unsigned char* data, size_t length,
               unsigned char* reply_into);
    int OpenInput(const std::string& devnode);
    bool WatchFails();
    int WatchReadFd();
    void WatchClosed();
    bool PopHotplug(torvane::HotplugEvent& event);

  private:
    FakeSystem() = default;
    void QueueHotplug(const torvane::HotplugEvent& event);
    void CloseInputsLocked(const std::string& devnode);

    std::mutex mutex_;
    std::vector<torvane::HidNode> nodes_;
    std::vector<std::string> open_fails_;
    std::map<HidOp, int> forced_;
    std::array<uint8_t, 8> feature_reply_{};
    std::vector<std::vector<uint8_t>> input_packets_;
    std::vector<HidCall> calls_;
    int open_handles_ = 0;
    bool watch_fails_ = false;
    std::array<int, 2> watch_pipe_{-1, -1};
    std::vector<torvane::HotplugEvent> hotplug_;
    std::multimap<std::string, int> input_writers_; // devnode -> our end of a reader's socket
};

} // namespace fake
