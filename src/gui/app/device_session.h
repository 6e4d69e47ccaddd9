#pragma once
// The main window's hold on the mouse: the device-access plug-in, the link
// every frame goes through, the connection state and the download worker.
// Built in the order the window's initialisation asks for (worker before the
// plug-in is bound, the open last); UI thread only, except the worker.

#include "common/sleeper.h"
#include "config/device_description.h"
#include "device/device_connection.h"
#include "device/device_library.h"
#include "device/device_link.h"
#include "device/pointer_settings.h"
#include "device/worker.h"
#include "model/profile_record.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace mousecfg {

class DeviceSession {
  public:
    // `lift_off_enable` reads the current profile's switch when the status is
    // exchanged. `description` must outlive the session.
    DeviceSession(const DeviceDescription& description, std::function<int32_t()> lift_off_enable);
    // Stops the worker after the download in hand and the plug-in's events.
    ~DeviceSession();
    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;

    // Initialisation step 9: the worker, with LastApplied. Its completions
    // arrive at the main window as message 1648.
    void StartWorker(const ProfileRecord& last_applied);
    // Step 10: Torvane.so of the program folder. A plug-in that cannot be
    // bound leaves the device absent (the reason goes to the trace).
    void BindLibrary();
    // Step 11: the plug-in reports 1325/1326 to the main window.
    StartOutcome OpenDeviceAtStart();

    PresenceChange OnDevicePresence(uintptr_t wParam) {
        return connection_.OnDevicePresence(wParam);
    }
    // Hands a snapshot of `profile` to the worker; the request's number.
    uint64_t RequestDownload(const ProfileRecord& profile);

    bool usable() const { return connection_.usable(); }
    ConnectionState connection_state() const { return connection_.connection_state(); }
    const DeviceLibrary& library() const { return library_; }

  private:
    DeviceLibrary library_;
    RealSleeper sleeper_;
    DeviceLink link_;
    DeviceConnection connection_;
    NullPointerSettings pointer_; // no host pointer settings on this desktop yet
    std::unique_ptr<DownloadWorker> worker_;
    const DeviceDescription& description_;
};

} // namespace mousecfg
