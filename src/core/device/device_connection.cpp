/*
 * Carries the mouse's presence through start-up, arrival and removal, turning each into link calls
 * and an atomically stored ConnectionState that other threads can read. Start-up runs OpenAtStart
 * then ExchangeAtStart. Presence messages go through OnDevicePresence, which picks Arrive or
 * Remove and ignores a repeat of the current state.
 */
#include "device/device_connection.h"

#include "common/trace.h"

namespace mousecfg {

DeviceConnection::DeviceConnection(DeviceLink& link, const DeviceDescription& description)
    : link_(link), description_(description) {}

void DeviceConnection::ExchangeStatus() {
    if (exchange_) {
        exchange_(link_);
    }
}

StartOutcome DeviceConnection::OpenDeviceAtStart(MessageCallback callback, void* ctx) {
    // An absent device yields a default outcome: present false and no firmware check.
    if (!OpenAtStart(callback, ctx)) {
        return {};
    }
    return ExchangeAtStart();
}

bool DeviceConnection::OpenAtStart(MessageCallback callback, void* ctx) {
    link_.SelectDevice(description_.vendor_id, description_.product_id);
    link_.StartMonitor(callback, ctx);
    link_.OpenFeatureDevice();
    const bool present = link_.OpenReportDevice();
    state_ = present ? ConnectionState::kConnected : ConnectionState::kNoDeviceAtStart;
    if (!present) {
        DebugTrace("initwindow success\r\n"); // nothing to exchange
    }
    return present;
}

StartOutcome DeviceConnection::ExchangeAtStart() {
    // The sequence lock is held until return, so the status exchange and the firmware query reach
    // the device with no other sequence in between.
    const auto sequence = link_.LockSequence();
    StartOutcome outcome;
    outcome.present = true;
    ExchangeStatus();
    if (description_.firmware_check_on) {
        outcome.firmware = QueryFirmwareVersion(link_, description_);
    }
    DebugTrace("initwindow success\r\n");
    return outcome;
}

PresenceChange DeviceConnection::OnDevicePresence(uintptr_t wparam) {
    PresenceChange change = PresenceChange::kNone;
    if (wparam == 1) {
        change = Arrive();
    } else if (wparam == 0) {
        change = Remove();
    }
    DebugTrace("WM_DeviceMsg 111111111111\r\n");
    return change;
}

PresenceChange DeviceConnection::Arrive() {
    // A second arrival while connected leaves the open interfaces as they are.
    if (connection_state() == ConnectionState::kConnected) {
        return PresenceChange::kNone;
    }
    link_.Pause(kArrivalPauseMs);
    link_.OpenFeatureDevice();
    // The state is set only after the report interface opens, so a failed attempt keeps
    // kNoDeviceAtStart or kRemoved and the next arrival retries.
    if (!link_.OpenReportDevice()) {
        return PresenceChange::kArrivalFailed;
    }
    state_ = ConnectionState::kConnected;
    ExchangeStatus();
    return PresenceChange::kArrived;
}

PresenceChange DeviceConnection::Remove() {
    if (connection_state() == ConnectionState::kRemoved) {
        return PresenceChange::kNone;
    }
    state_ = ConnectionState::kRemoved;
    link_.CloseFeatureDevice();
    link_.CloseReportDevice();
    return PresenceChange::kRemoved;
}

} // namespace mousecfg
