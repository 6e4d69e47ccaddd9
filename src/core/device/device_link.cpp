/*
 * Wraps the device-access library so every transfer passes through one object: outgoing frames get
 * their check byte and, when the description enables it, scrambling before SetFeature, while reads
 * are scrambled, passed to GetFeature and unscrambled on return. Two locks share the work. The
 * recursive sequence mutex is taken by every transfer and held by LockSequence callers across
 * several calls. The plain I/O mutex is taken by transfers and also, on its own, by select, open
 * and close. Transfers take the sequence lock first and the I/O lock second.
 */
#include "device/device_link.h"

namespace mousecfg {

DeviceLink::DeviceLink(const DeviceLibrary& library, const DeviceDescription& description,
                       Sleeper& sleeper)
    : library_(library), sleeper_(sleeper), scramble_on_(description.scramble_on),
      key_(description.scramble_key) {}

bool DeviceLink::SendFrame(uint8_t command, const FrameParams& params, int accepted_pause_ms) {
    return SendFrame(BuildFrame(command, params), accepted_pause_ms);
}

// PLAIN is taken by value, so sealing and scrambling change a local copy and never the caller's
// frame; sealing comes first, so the check byte covers the unscrambled bytes.
bool DeviceLink::SendFrame(Frame plain, int accepted_pause_ms) {
    SealFrame(plain);
    if (scramble_on_) {
        ScrambleFrame(plain, key_);
    }
    // Both locks stay held through the sleep below, so no other thread's frame reaches the device
    // during the accepted-frame pause.
    const std::lock_guard sequence(sequence_mutex_);
    const std::lock_guard io(io_mutex_);
    const bool accepted = library_.SetFeature(plain);
    // A pause of zero or less skips the sleep; the status prepare frame passes 0 for this reason.
    if (accepted && accepted_pause_ms > 0) {
        sleeper_.SleepMs(accepted_pause_ms);
    }
    return accepted;
}

FrameReply DeviceLink::ReadFrame(const Frame& request) {
    // The reply starts as a copy of the request because GetFeature fills the same buffer in place.
    FrameReply reply{false, request};
    if (scramble_on_) {
        ScrambleFrame(reply.frame, key_);
    }
    {
        const std::lock_guard sequence(sequence_mutex_);
        const std::lock_guard io(io_mutex_);
        reply.ok = library_.GetFeature(reply.frame);
    }
    // The locks are already released here, so only the library call is serialised; the buffer is
    // unscrambled whether or not GetFeature reported success.
    if (scramble_on_) {
        UnscrambleFrame(reply.frame, key_);
    }
    return reply;
}

bool DeviceLink::WritePacket(const DataPacket& packet) {
    DataPacket copy = packet; // the plug-in's interface takes a mutable buffer
    const std::lock_guard sequence(sequence_mutex_);
    const std::lock_guard io(io_mutex_);
    return library_.WriteUSB(copy);
}

void DeviceLink::Pause(int milliseconds) {
    sleeper_.SleepMs(milliseconds);
}

void DeviceLink::PauseFrom(PauseClock::time_point start, int milliseconds) {
    sleeper_.SleepFrom(start, milliseconds);
}

// The lock lasts as long as the returned object; transfers made while it is held take the same
// recursive mutex again on this thread instead of blocking.
std::unique_lock<std::recursive_mutex> DeviceLink::LockSequence() {
    return std::unique_lock(sequence_mutex_);
}

// Only the I/O lock, like open and close, so selecting waits for the frame on the wire but not for
// a whole sequence.
void DeviceLink::SelectDevice(uint32_t vendor_id, uint32_t product_id) {
    const std::lock_guard io(io_mutex_);
    library_.Set_VIDPID(vendor_id, product_id);
}

// No lock: a plug-in may report the device's presence from inside this call,
// and the receiver may answer by opening the device.
void DeviceLink::StartMonitor(MessageCallback callback, void* ctx) {
    library_.Open_DevMonitor(callback, ctx, kMsgDeviceEvent, kMsgDevicePresence);
}

void DeviceLink::OpenFeatureDevice() {
    const std::lock_guard io(io_mutex_);
    library_.Open_FeatureDevice();
}

bool DeviceLink::OpenReportDevice() {
    const std::lock_guard io(io_mutex_);
    return library_.Open_ReportDevice();
}

void DeviceLink::CloseFeatureDevice() {
    const std::lock_guard io(io_mutex_);
    library_.Close_FeatureDevice();
}

void DeviceLink::CloseReportDevice() {
    const std::lock_guard io(io_mutex_);
    library_.Close_ReportDevice();
}

} // namespace mousecfg
