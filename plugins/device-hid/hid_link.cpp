#include "hid_link.h"

#include "common/trace.h"
#include "device/device_abi.h"

#include <array>
#include <cstring>

namespace torvane {
namespace {

// hidapi wants the report ID as the first byte of every buffer. The mouse's
// reports are unnumbered (no Report ID in the descriptor), which hidapi and
// the kernel spell as ID 0: that byte is stripped before the transfer, and
// the payload follows it.
constexpr unsigned char kUnnumberedReportId = 0;

constexpr std::size_t kFrameLength = TORVANE_FEATURE_LENGTH;
constexpr std::size_t kPacketLength = TORVANE_PACKET_LENGTH;

// ReadUSB waits this long for an input report before it reports failure.
constexpr int kReadTimeoutMs = 100;

template <std::size_t N> using WireBuffer = std::array<unsigned char, N + 1>;

template <std::size_t N> WireBuffer<N> OnWire(const unsigned char* payload) {
    WireBuffer<N> wire{};
    wire[0] = kUnnumberedReportId;
    std::memcpy(wire.data() + 1, payload, N);
    return wire;
}

bool Usable(const unsigned char* buffer, int length, std::size_t expected, const char* call) {
    if (buffer == nullptr || length != static_cast<int>(expected)) {
        mousecfg::DebugTrace("Torvane: %s refused: %s buffer, length %d (needs %zu)\n", call,
                             buffer == nullptr ? "null" : "a", length, expected);
        return false;
    }
    return true;
}

} // namespace

HidLink::~HidLink() {
    Close(feature_);
    Close(report_);
}

void HidLink::Select(uint32_t vendor_id, uint32_t product_id) {
    std::lock_guard lock(mutex_);
    id_ = {vendor_id, product_id, true};
}

DeviceId HidLink::Selected() const {
    std::lock_guard lock(mutex_);
    return id_;
}

bool HidLink::OpenFeature() {
    std::lock_guard lock(mutex_);
    return Open(feature_, report_, InterfaceRole::kFeature);
}

void HidLink::CloseFeature() {
    std::lock_guard lock(mutex_);
    Close(feature_);
}

bool HidLink::OpenReport() {
    std::lock_guard lock(mutex_);
    return Open(report_, feature_, InterfaceRole::kReport);
}

void HidLink::CloseReport() {
    std::lock_guard lock(mutex_);
    Close(report_);
}

bool HidLink::Open(Channel& channel, const Channel& other, InterfaceRole role) {
    Close(channel);
    if (!id_.selected) {
        mousecfg::DebugTrace("Torvane: open %s before Set_VIDPID\n", RoleName(role));
        return false;
    }
    const auto node = SelectNode(ListHidNodes(), id_, role, other.usb_device);
    if (!node) {
        mousecfg::DebugTrace("Torvane: no %s interface of %04x:%04x present\n", RoleName(role),
                             id_.vendor_id, id_.product_id);
        return false;
    }
    hid_device* handle = hid_open_path(node->devnode.c_str());
    if (handle == nullptr) {
        mousecfg::DebugTrace("Torvane: cannot open %s (%s interface); is the udev rule "
                             "installed?\n",
                             node->devnode.c_str(), RoleName(role));
        return false;
    }
    channel = {handle, node->usb_device, node->devnode};
    return true;
}

void HidLink::Close(Channel& channel) {
    if (channel.handle != nullptr) {
        hid_close(channel.handle);
    }
    channel = {};
}

bool HidLink::SendFeatureLocked(const unsigned char* frame) {
    const auto wire = OnWire<kFrameLength>(frame);
    return hid_send_feature_report(feature_.handle, wire.data(), wire.size()) ==
           static_cast<int>(wire.size());
}

bool HidLink::SetFeature(unsigned char* buffer, int length) {
    if (!Usable(buffer, length, kFrameLength, "SetFeature")) {
        return false;
    }
    std::lock_guard lock(mutex_);
    return feature_.handle != nullptr && SendFeatureLocked(buffer);
}

// A GET_REPORT request carries no data to the device, so the request the
// caller prepared is first sent as a feature report of its own; the answer
// is then read back. The caller's buffer changes only when the whole answer
// arrived.
bool HidLink::GetFeature(unsigned char* buffer, int length) {
    if (!Usable(buffer, length, kFrameLength, "GetFeature")) {
        return false;
    }
    std::lock_guard lock(mutex_);
    if (feature_.handle == nullptr || !SendFeatureLocked(buffer)) {
        return false;
    }
    WireBuffer<kFrameLength> reply{};
    reply[0] = kUnnumberedReportId;
    if (hid_get_feature_report(feature_.handle, reply.data(), reply.size()) !=
        static_cast<int>(reply.size())) {
        return false;
    }
    std::memcpy(buffer, reply.data() + 1, kFrameLength);
    return true;
}

bool HidLink::WritePacket(unsigned char* buffer, int length) {
    if (!Usable(buffer, length, kPacketLength, "WriteUSB")) {
        return false;
    }
    std::lock_guard lock(mutex_);
    if (report_.handle == nullptr) {
        return false;
    }
    const auto wire = OnWire<kPacketLength>(buffer);
    return hid_write(report_.handle, wire.data(), wire.size()) == static_cast<int>(wire.size());
}

// Input reports come without the report ID byte (unnumbered), so hidapi
// hands back exactly the payload.
bool HidLink::ReadPacket(unsigned char* buffer, int length) {
    if (!Usable(buffer, length, kPacketLength, "ReadUSB")) {
        return false;
    }
    std::lock_guard lock(mutex_);
    if (report_.handle == nullptr) {
        return false;
    }
    std::array<unsigned char, kPacketLength> packet{};
    if (hid_read_timeout(report_.handle, packet.data(), packet.size(), kReadTimeoutMs) !=
        static_cast<int>(packet.size())) {
        return false;
    }
    std::memcpy(buffer, packet.data(), packet.size());
    return true;
}

} // namespace torvane
