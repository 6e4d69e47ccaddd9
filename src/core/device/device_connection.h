#pragma once
// The program's view of whether the mouse is there, without any window: the
// start-up open, arrival and removal (message 1326) and ConnectionState. A
// window or mousectl drives it and acts on what it returns (show, hide, ask
// about a firmware update).
//
//   from     event                    to   actions
//   start    present at start         1    status exchange, firmware query
//   start    absent at start          0
//   0 or 2   arrival, device opens    1    500 ms pause, open, status exchange
//   0 or 2   arrival, cannot open     -    500 ms pause, open attempt; state kept
//   1        arrival                  1    nothing
//   0 or 1   removal                  2    close both interfaces
//   2        removal                  2    nothing
//
// An arrival whose report interface cannot be opened leaves the state as it
// was, so the next arrival tries again and nothing pretends a usable device.

#include "config/device_description.h"
#include "device/device_link.h"
#include "device/firmware_query.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

namespace mousecfg {

enum class ConnectionState : int32_t {
    kNoDeviceAtStart = 0,
    kConnected = 1, // the only state in which the device is usable
    kRemoved = 2,
};

// What a presence message changed, for the window to act on.
enum class PresenceChange {
    kNone,          // ignored: already in that state, or not 0/1
    kArrived,       // opened; the status was exchanged
    kArrivalFailed, // arrived but could not be opened; state unchanged
    kRemoved,       // closed; the window hides
};

struct StartOutcome {
    bool present = false;
    // Run when present and the description's firmware check is on.
    std::optional<FirmwareCheck> firmware;
};

inline constexpr int kArrivalPauseMs = 500; // the device needs this after enumeration

class DeviceConnection {
  public:
    // The status read-modify-write run when the device is found or arrives.
    using StatusExchange = std::function<void(DeviceLink&)>;

    // LINK and DESCRIPTION must outlive the connection.
    DeviceConnection(DeviceLink& link, const DeviceDescription& description);

    void SetStatusExchange(StatusExchange exchange) { exchange_ = std::move(exchange); }

    // Selects the device, starts the monitor (CALLBACK receives 1325/1326 from
    // any thread), opens both interfaces; when present, exchanges the status
    // and runs the firmware query if the description asks for it.
    StartOutcome OpenDeviceAtStart(MessageCallback callback, void* ctx);
    // OpenDeviceAtStart in its two halves, for a caller that runs the second
    // on another thread: the open (true when present), then the status
    // exchange and firmware query as one sequence on the link. The second
    // touches the link and the status exchange only.
    bool OpenAtStart(MessageCallback callback, void* ctx);
    StartOutcome ExchangeAtStart();

    // Message 1326: wParam 1 = arrived, 0 = removed, anything else ignored.
    PresenceChange OnDevicePresence(uintptr_t wparam);

    ConnectionState connection_state() const { return state_.load(); }
    bool usable() const { return connection_state() == ConnectionState::kConnected; }

  private:
    PresenceChange Arrive();
    PresenceChange Remove();
    void ExchangeStatus();

    DeviceLink& link_;
    const DeviceDescription& description_;
    StatusExchange exchange_;
    std::atomic<ConnectionState> state_{ConnectionState::kNoDeviceAtStart};
};

} // namespace mousecfg
