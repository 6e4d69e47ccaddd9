#pragma once
// A program's hold on the mouse: the device-access plug-in, the link every
// frame goes through, the connection state and the download worker, built in
// the order the window's start-up asks for (worker before the plug-in is
// bound, the open last). The window and mousectl both use it; messages go to
// the callback the caller gives. One thread, except the worker and the
// start's or an arrival's exchange with the mouse, which may run beside it.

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
#include <optional>
#include <thread>

namespace mousecfg {

class DeviceSession {
  public:
    // `description` must outlive the session; the callback receives the
    // plug-in's 1325/1326 and the worker's 1648. `pointer` is the desktop's
    // pointer settings, used on the worker thread and outliving the session;
    // none: the downloads leave the host's settings alone.
    DeviceSession(const DeviceDescription& description, MessageCallback callback, void* ctx,
                  PointerSettings* pointer = nullptr);
    // Stops the worker after the download in hand, then the plug-in's events.
    ~DeviceSession();
    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;

    // The status read-modify-write run when the mouse is found or arrives.
    void SetStatusExchange(DeviceConnection::StatusExchange exchange) {
        connection_.SetStatusExchange(std::move(exchange));
    }

    // The worker, with LastApplied (null: the first download sends every
    // host setting).
    void StartWorker(const ProfileRecord* last_applied);
    // Torvane.so of the program folder. One that cannot be bound leaves the
    // device absent (the reason goes to the trace and `library()`).
    void BindLibrary();
    // Selects the mouse, starts the plug-in's monitor, opens and exchanges
    // the status.
    StartOutcome OpenDeviceAtStart();
    // The same for a window that shows meanwhile: the open here, the status
    // exchange and firmware query (the mouse's pauses) on a thread of their
    // own, which hands DONE the outcome. Returns once that thread holds the
    // link, so no download can come before them. False, without a thread or
    // DONE, when the mouse is absent.
    bool OpenDeviceAtStartInBackground(std::function<void(const StartOutcome&)> done);
    // An arrival (message 1326, wParam 1) the same way: the pause the mouse
    // needs, the open and the status exchange (EXCHANGE, set for it) on a
    // thread of their own that holds the link, which hands DONE the change.
    // False, without a thread or DONE, when the mouse is already connected.
    bool ArriveInBackground(DeviceConnection::StatusExchange exchange,
                            std::function<void(PresenceChange)> done);
    // Waits until such an exchange has ended and its DONE has returned.
    void WaitForExchange();
    // Selects the mouse and opens it for a download only: no monitor, no
    // status exchange. False when it is not there.
    bool OpenForDownload();

    // Message 1326 handled on this thread, after an exchange in the background.
    PresenceChange OnDevicePresence(uintptr_t wParam);
    // Hands a snapshot of `profile` to the worker; the request's number.
    uint64_t RequestDownload(const ProfileRecord& profile);
    // What the last finished download put on the wire.
    WireTally LastTally() const;
    // What download `request` put on the wire (see DownloadWorker::TakeTally).
    std::optional<WireTally> TakeTally(uint64_t request);

    bool usable() const { return connection_.usable(); }
    ConnectionState connection_state() const { return connection_.connection_state(); }
    const DeviceLibrary& library() const { return library_; }
    DeviceLink& link() { return link_; }

  private:
    // Runs WORK on a thread of its own while it holds the link's sequence,
    // then what WORK returns without it; returns once the thread holds it.
    void HoldLinkInBackground(std::function<std::function<void()>()> work);

    DeviceLibrary library_;
    RealSleeper sleeper_;
    DeviceLink link_;
    DeviceConnection connection_;
    NullPointerSettings no_pointer_;
    PointerSettings& pointer_;
    std::unique_ptr<DownloadWorker> worker_;
    std::thread exchange_; // the start's or an arrival's exchange
    const DeviceDescription& description_;
    MessageCallback callback_;
    void* ctx_;
};

} // namespace mousecfg
