// The real system side of hid_system.h: libudev for enumeration and
// hotplug, sysfs for report descriptors.

#include "hid_system.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <libudev.h>
#include <optional>
#include <unistd.h>

namespace torvane {
namespace {

// The kernel never hands out a descriptor larger than this (HID_MAX_DESCRIPTOR_SIZE).
constexpr std::size_t kMaxDescriptorSize = 4096;

// One deleter with an overload per libudev type lets a single UdevPtr alias drop each object with
// its own unref call.
struct UdevDeleter {
    void operator()(udev* u) const { udev_unref(u); }
    void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
    void operator()(udev_device* d) const { udev_device_unref(d); }
    void operator()(udev_monitor* m) const { udev_monitor_unref(m); }
};
template <class T> using UdevPtr = std::unique_ptr<T, UdevDeleter>;

// Reads a sysfs attribute as hex; "1a2b" gives 0x1A2B, while no hex digits at the start or a value
// above 0xFFFF, such as "12345", gives nullopt. Text after the digits, such as a trailing newline,
// is accepted.
std::optional<uint32_t> HexAttribute(udev_device* device, const char* name) {
    const char* text = udev_device_get_sysattr_value(device, name);
    if (text == nullptr) {
        return std::nullopt;
    }
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 16);
    if (end == text || value > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

// <hidraw syspath>/device is the HID device; its report_descriptor is what
// /sys/class/hidraw/hidrawN/device/report_descriptor shows.
std::vector<uint8_t> ReadDescriptor(udev_device* hidraw) {
    // Without a syspath, or when the file cannot be opened, the result is empty: a failed stream's
    // iterator compares equal to the end at once.
    const char* syspath = udev_device_get_syspath(hidraw);
    if (syspath == nullptr) {
        return {};
    }
    std::ifstream file(std::string(syspath) + "/device/report_descriptor", std::ios::binary);
    std::vector<uint8_t> bytes;
    std::istreambuf_iterator<char> it(file);
    // Reading stops at kMaxDescriptorSize bytes even if the file is longer.
    for (; it != std::istreambuf_iterator<char>() && bytes.size() < kMaxDescriptorSize; ++it) {
        bytes.push_back(static_cast<uint8_t>(*it));
    }
    return bytes;
}

// A hidraw device as a node of a USB device: the ids come from the
// usb_device it hangs under. Not on USB (Bluetooth, virtual) = nothing.
std::optional<HidNode> NodeOf(udev_device* hidraw) {
    // The parent lookup walks up from the hidraw device; a node without a devnode or without a
    // usb_device ancestor is skipped.
    const char* devnode = udev_device_get_devnode(hidraw);
    udev_device* usb = udev_device_get_parent_with_subsystem_devtype(hidraw, "usb", "usb_device");
    if (devnode == nullptr || usb == nullptr) {
        return std::nullopt;
    }
    const auto vendor = HexAttribute(usb, "idVendor");
    const auto product = HexAttribute(usb, "idProduct");
    const char* usb_path = udev_device_get_syspath(usb);
    if (!vendor || !product || usb_path == nullptr) {
        return std::nullopt;
    }
    // Vendor and product come from the USB parent, and usb_path holds its syspath, so nodes of one
    // physical device share it.
    return HidNode{devnode, usb_path, *vendor, *product, ReadDescriptor(hidraw)};
}

} // namespace

// Lists every hidraw device that NodeOf accepts; any libudev failure before the scan returns an
// empty list rather than an error.
std::vector<HidNode> ListHidNodes() {
    std::vector<HidNode> nodes;
    UdevPtr<udev> context(udev_new());
    if (!context) {
        return nodes;
    }
    UdevPtr<udev_enumerate> enumerate(udev_enumerate_new(context.get()));
    if (!enumerate || udev_enumerate_add_match_subsystem(enumerate.get(), "hidraw") < 0 ||
        udev_enumerate_scan_devices(enumerate.get()) < 0) {
        return nodes;
    }
    udev_list_entry* entry = nullptr;
    // libudev macro walking the enumeration's list; each entry's name is a syspath.
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get())) {
        UdevPtr<udev_device> device(
            udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
        // A device that vanished between scan and lookup is skipped.
        if (!device) {
            continue;
        }
        if (auto node = NodeOf(device.get())) {
            nodes.push_back(std::move(*node));
        }
    }
    return nodes;
}

// Members are destroyed in reverse order, so the monitor is unreffed before the context it was
// made from.
class HotplugWatch {
  public:
    UdevPtr<udev> context;
    UdevPtr<udev_monitor> monitor;
};

// Defined here, where HotplugWatch is complete, so callers can hold HotplugWatchPtr without seeing
// its members.
void HotplugWatchDeleter::operator()(HotplugWatch* watch) const {
    delete watch;
}

// Events from the "udev" source come after the rules ran, so the node
// already carries the access the udev rule grants when the event arrives.
HotplugWatchPtr OpenHotplugWatch() {
    // On any failure below, returning nullptr lets the smart pointer delete the partly built
    // watch.
    HotplugWatchPtr watch(new HotplugWatch);
    watch->context.reset(udev_new());
    if (!watch->context) {
        return nullptr;
    }
    watch->monitor.reset(udev_monitor_new_from_netlink(watch->context.get(), "udev"));
    // Only hidraw events are let through, and receiving must be enabled before the fd is useful.
    if (!watch->monitor ||
        udev_monitor_filter_add_match_subsystem_devtype(watch->monitor.get(), "hidraw", nullptr) <
            0 ||
        udev_monitor_enable_receiving(watch->monitor.get()) < 0) {
        return nullptr;
    }
    return watch;
}

int HotplugFd(HotplugWatch& watch) {
    return udev_monitor_get_fd(watch.monitor.get());
}

// False only when no device could be received; any other action, or an add that NodeOf rejects,
// returns true with the event left value-initialised, so callers must look at event.action.
bool ReceiveHotplug(HotplugWatch& watch, HotplugEvent& event) {
    UdevPtr<udev_device> device(udev_monitor_receive_device(watch.monitor.get()));
    if (!device) {
        return false;
    }
    // udev_device_get_action can return null; it becomes an empty string so the comparisons below
    // stay valid.
    const std::string action =
        udev_device_get_action(device.get()) != nullptr ? udev_device_get_action(device.get()) : "";
    const char* devnode = udev_device_get_devnode(device.get());
    event = {};
    if (action == "add") {
        if (auto node = NodeOf(device.get())) {
            event = {HotplugAction::kAdded, std::move(*node)};
        }
    } else if (action == "remove" && devnode != nullptr) {
        event.action = HotplugAction::kRemoved;
        event.node.devnode = devnode;
    }
    return true;
}

int OpenInputNode(const std::string& devnode) {
    // Non-blocking so a read with no report waiting returns at once; the result is -1 with errno
    // set when open fails.
    return open(devnode.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

} // namespace torvane
