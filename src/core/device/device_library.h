#pragma once
// Binding of the device-access plug-in (Torvane.so in the program folder):
// every export is looked up by name and the plug-in's interface version must
// equal the one this program was built with. When the file, an export or the
// version is wrong the device counts as absent: every call is a no-op that
// reports failure, and absence_reason() says why (it also goes to the debug
// trace) so the window and mousectl can show it.
//
// A bound plug-in stays loaded until the process ends: its monitor thread may
// still call back at exit, so unloading it would pull code from under it.

#include "common/messages.h"
#include "device/device_abi.h"
#include "device/frame.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace mousecfg {

// The plug-in's exports, as found by name (or supplied by a test).
struct DeviceFunctions {
    decltype(&::TorvaneAbiVersion) TorvaneAbiVersion = nullptr;
    decltype(&::Set_VIDPID) Set_VIDPID = nullptr;
    decltype(&::Open_DevMonitor) Open_DevMonitor = nullptr;
    decltype(&::Close_DevMonitor) Close_DevMonitor = nullptr;
    decltype(&::Open_FeatureDevice) Open_FeatureDevice = nullptr;
    decltype(&::Close_FeatureDevice) Close_FeatureDevice = nullptr;
    decltype(&::Open_ReportDevice) Open_ReportDevice = nullptr;
    decltype(&::Close_ReportDevice) Close_ReportDevice = nullptr;
    decltype(&::SetFeature) SetFeature = nullptr;
    decltype(&::GetFeature) GetFeature = nullptr;
    decltype(&::WriteUSB) WriteUSB = nullptr;
    decltype(&::ReadUSB) ReadUSB = nullptr;
};

class DeviceLibrary {
  public:
    // Absent, with the reason "no device library loaded".
    DeviceLibrary();

    // dlopen()s FILE and binds it.
    static DeviceLibrary Load(const std::filesystem::path& file);
    // The program's plug-in: Torvane.so in the program folder.
    static DeviceLibrary LoadFromProgramFolder();
    // Binds a table that is already in memory; ORIGIN names it in reasons.
    static DeviceLibrary Bind(const DeviceFunctions& functions, const std::string& origin);

    bool present() const { return present_; }
    // Why the device is absent; empty when present().
    const std::string& absence_reason() const { return reason_; }

    // The exports; each does nothing and reports failure when absent.
    void Set_VIDPID(uint32_t vendor_id, uint32_t product_id) const;
    void Open_DevMonitor(MessageCallback callback, void* ctx, unsigned device_event_msg,
                         unsigned presence_msg) const;
    void Close_DevMonitor() const;
    void Open_FeatureDevice() const;
    void Close_FeatureDevice() const;
    bool Open_ReportDevice() const;
    void Close_ReportDevice() const;
    bool SetFeature(Frame& frame) const;
    bool GetFeature(Frame& frame) const;
    bool WriteUSB(DataPacket& packet) const;

  private:
    static DeviceLibrary Absent(std::string reason);

    DeviceFunctions functions_{};
    bool present_ = false;
    std::string reason_;
};

} // namespace mousecfg
