// The exports of Torvane.so (device/device_abi.h) on one link and one
// monitor per process. No exception may cross the C boundary: each export
// turns one into a failed call and a trace line.

#include "common/trace.h"
#include "device/device_abi.h"
#include "device_monitor.h"
#include "hid_link.h"

#include <exception>
#include <type_traits>

namespace {

torvane::HidLink& Link() {
    static torvane::HidLink link;
    return link;
}

torvane::DeviceMonitor& Monitor() {
    static torvane::DeviceMonitor monitor;
    return monitor;
}

template <class Call> auto Guarded(const char* name, Call call) noexcept -> decltype(call()) {
    try {
        return call();
    } catch (const std::exception& error) {
        mousecfg::DebugTrace("Torvane: %s failed: %s\n", name, error.what());
    } catch (...) {
        mousecfg::DebugTrace("Torvane: %s failed\n", name);
    }
    if constexpr (!std::is_void_v<decltype(call())>) {
        return {};
    }
}

} // namespace

extern "C" {

int TorvaneAbiVersion(void) {
    return TORVANE_ABI_VERSION;
}

int Set_VIDPID(uint32_t vendor_id, uint32_t product_id) {
    return Guarded("Set_VIDPID", [&] {
        Link().Select(vendor_id, product_id);
        return 1;
    });
}

// Watches the mouse selected at this moment: Set_VIDPID comes first in the
// program's start-up, and a later one takes effect at the next Open_DevMonitor.
int Open_DevMonitor(TorvaneMessageCallback callback, void* ctx, unsigned device_event_msg,
                    unsigned presence_msg) {
    return Guarded("Open_DevMonitor", [&] {
        const torvane::MonitorTarget target{callback, ctx, device_event_msg, presence_msg};
        return Monitor().Start(Link().Selected(), target) ? 1 : 0;
    });
}

void Close_DevMonitor(void) {
    Guarded("Close_DevMonitor", [] { Monitor().Stop(); });
}

int Open_FeatureDevice(void) {
    return Guarded("Open_FeatureDevice", [] { return Link().OpenFeature() ? 1 : 0; });
}

void Close_FeatureDevice(void) {
    Guarded("Close_FeatureDevice", [] { Link().CloseFeature(); });
}

int Open_ReportDevice(void) {
    return Guarded("Open_ReportDevice", [] { return Link().OpenReport() ? 1 : 0; });
}

void Close_ReportDevice(void) {
    Guarded("Close_ReportDevice", [] { Link().CloseReport(); });
}

int SetFeature(unsigned char* buffer, int length) {
    return Guarded("SetFeature", [&] { return Link().SetFeature(buffer, length) ? 1 : 0; });
}

int GetFeature(unsigned char* buffer, int length) {
    return Guarded("GetFeature", [&] { return Link().GetFeature(buffer, length) ? 1 : 0; });
}

int WriteUSB(unsigned char* buffer, int length) {
    return Guarded("WriteUSB", [&] { return Link().WritePacket(buffer, length) ? 1 : 0; });
}

int ReadUSB(unsigned char* buffer, int length) {
    return Guarded("ReadUSB", [&] { return Link().ReadPacket(buffer, length) ? 1 : 0; });
}

} // extern "C"
