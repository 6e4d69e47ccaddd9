/*
 * Loads the device plug-in and wraps its exports, so that a missing or mismatched plug-in turns
 * every call into a no-op. Load opens the file and hands the looked-up table to Bind. Bind checks
 * that every export was found and that the interface version matches before marking the library
 * present. Any failure goes through Absent, which records and traces the reason. One visitor list
 * names the exports for both the lookup and the missing-export check.
 */
#include "device/device_library.h"

#include "common/platform.h"
#include "common/plugin_exports.h"
#include "common/program_folder.h"
#include "common/trace.h"

namespace mousecfg {
namespace {

// Every export of the plug-in, by the name it is looked up with.
constexpr auto kForEachExport = [](DeviceFunctions& f, auto&& visit) {
    visit("TorvaneAbiVersion", f.TorvaneAbiVersion);
    visit("Set_VIDPID", f.Set_VIDPID);
    visit("Open_DevMonitor", f.Open_DevMonitor);
    visit("Close_DevMonitor", f.Close_DevMonitor);
    visit("Open_FeatureDevice", f.Open_FeatureDevice);
    visit("Close_FeatureDevice", f.Close_FeatureDevice);
    visit("Open_ReportDevice", f.Open_ReportDevice);
    visit("Close_ReportDevice", f.Close_ReportDevice);
    visit("SetFeature", f.SetFeature);
    visit("GetFeature", f.GetFeature);
    visit("WriteUSB", f.WriteUSB);
    visit("ReadUSB", f.ReadUSB);
};

} // namespace

DeviceLibrary::DeviceLibrary() : reason_("no device library loaded") {}

DeviceLibrary DeviceLibrary::Absent(std::string reason) {
    DebugTrace("device library absent: %s\r\n", reason.c_str());
    DeviceLibrary library;
    library.reason_ = std::move(reason);
    return library;
}

DeviceLibrary DeviceLibrary::Load(const std::filesystem::path& file) {
    // The absolute path goes into every reason, so the trace names exactly which file failed.
    const std::string path = std::filesystem::absolute(file).string();
    DeviceFunctions functions{};
    std::string error;
    void* handle = OpenPlugin(path, functions, kForEachExport, error);
    if (handle == nullptr) {
        return Absent("cannot load " + path + ": " + error);
    }
    // On success the handle is not stored anywhere, so the plug-in is never unloaded.
    DeviceLibrary library = Bind(functions, path);
    if (!library.present()) {
        platform::CloseLibrary(handle); // nothing of it was ever called but its version
    }
    return library;
}

DeviceLibrary DeviceLibrary::LoadFromProgramFolder() {
    return Load(ProgramPath("Torvane.so"));
}

DeviceLibrary DeviceLibrary::Bind(const DeviceFunctions& functions, const std::string& origin) {
    // Exports are checked before the version is asked for, so a table without TorvaneAbiVersion is
    // rejected by name rather than called through a null pointer.
    if (const std::string missing = FirstMissingExport(functions, kForEachExport);
        !missing.empty()) {
        return Absent(origin + " lacks the export " + missing);
    }
    if (const int version = functions.TorvaneAbiVersion(); version != TORVANE_ABI_VERSION) {
        // Example reason: "<path> has interface version 2, this program needs 1".
        return Absent(origin + " has interface version " + std::to_string(version) +
                      ", this program needs " + std::to_string(TORVANE_ABI_VERSION));
    }
    DeviceLibrary library;
    library.functions_ = functions;
    library.present_ = true;
    // Clearing the default reason keeps absence_reason() empty for a present library.
    library.reason_.clear();
    return library;
}

void DeviceLibrary::Set_VIDPID(uint32_t vendor_id, uint32_t product_id) const {
    if (present_) {
        functions_.Set_VIDPID(vendor_id, product_id);
    }
}

void DeviceLibrary::Open_DevMonitor(MessageCallback callback, void* ctx, unsigned device_event_msg,
                                    unsigned presence_msg) const {
    if (present_) {
        functions_.Open_DevMonitor(callback, ctx, device_event_msg, presence_msg);
    }
}

void DeviceLibrary::Close_DevMonitor() const {
    if (present_) {
        functions_.Close_DevMonitor();
    }
}

void DeviceLibrary::Open_FeatureDevice() const {
    if (present_) {
        functions_.Open_FeatureDevice();
    }
}

void DeviceLibrary::Close_FeatureDevice() const {
    if (present_) {
        functions_.Close_FeatureDevice();
    }
}

bool DeviceLibrary::Open_ReportDevice() const {
    // The && short-circuits: when absent, the plug-in is not called and the result is false;
    // otherwise any non-zero result counts as success.
    return present_ && functions_.Open_ReportDevice() != 0;
}

void DeviceLibrary::Close_ReportDevice() const {
    if (present_) {
        functions_.Close_ReportDevice();
    }
}

bool DeviceLibrary::SetFeature(Frame& frame) const {
    return present_ && functions_.SetFeature(frame.data(), static_cast<int>(frame.size())) != 0;
}

bool DeviceLibrary::GetFeature(Frame& frame) const {
    return present_ && functions_.GetFeature(frame.data(), static_cast<int>(frame.size())) != 0;
}

bool DeviceLibrary::WriteUSB(DataPacket& packet) const {
    return present_ && functions_.WriteUSB(packet.data(), static_cast<int>(packet.size())) != 0;
}

} // namespace mousecfg
