#pragma once
// The seam between the plug-in's logic and the system: the udev and sysfs
// calls, gathered here so the logic can be linked against a fake in tests.
// hidapi is the other half of the seam; its own header is the interface
// (the tests link a fake hidapi in place of the library).
//
// udev_system.cpp is the real implementation (libudev + sysfs).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace torvane {

// One hidraw node, i.e. one HID interface of a USB device.
struct HidNode {
    std::string devnode;    // "/dev/hidrawN": what hid_open_path and open() take
    std::string usb_device; // the USB device it belongs to; groups the interfaces of one mouse
    uint32_t vendor_id = 0; // idVendor / idProduct of that USB device
    uint32_t product_id = 0;
    std::vector<uint8_t> report_descriptor;
};

// Every hidraw node of a USB device present now, in udev's order. Nodes
// that are not on USB are left out.
std::vector<HidNode> ListHidNodes();

enum class HotplugAction : uint8_t { kAdded, kRemoved, kOther };

struct HotplugEvent {
    HotplugAction action = HotplugAction::kOther;
    // For kAdded every field is filled. For kRemoved only devnode is sure:
    // the sysfs entries the ids come from are already gone.
    HidNode node;
};

// A source of hidraw arrival and removal events with a pollable descriptor.
class HotplugWatch;
struct HotplugWatchDeleter {
    void operator()(HotplugWatch* watch) const;
};
using HotplugWatchPtr = std::unique_ptr<HotplugWatch, HotplugWatchDeleter>;

// Starts receiving events (nullptr when udev cannot be reached). Events that
// happen after this returns are not lost.
HotplugWatchPtr OpenHotplugWatch();
// Readable when at least one event waits.
int HotplugFd(HotplugWatch& watch);
// Takes the next waiting event; false when none waits.
bool ReceiveHotplug(HotplugWatch& watch, HotplugEvent& event);

// Opens a hidraw node for reading its input reports, non-blocking; the
// caller reads and closes the descriptor with read() and close(). -1 on
// failure.
int OpenInputNode(const std::string& devnode);

} // namespace torvane
