#pragma once
// The device link: the one object every frame, packet, open and close goes
// through. It builds, checksums and (when the description says so) scrambles
// frames, pauses as the firmware needs, and serialises all device I/O so the
// UI thread's exchanges and the worker's download never interleave on the
// wire.
//
// Locking: every call holds the I/O lock for the call and its pause. A caller
// that sends a sequence (a download, a status exchange, a version query)
// holds LockSequence() across it; the calls inside take it again (it is
// recursive), and another thread's frames wait until the sequence ends.
// Opening and closing take the I/O lock only, so a removal never waits for a
// whole download, just for the frame on the wire.

#include "common/messages.h"
#include "common/sleeper.h"
#include "config/device_description.h"
#include "device/device_library.h"
#include "device/frame.h"

#include <cstdint>
#include <mutex>

namespace mousecfg {

// Pause after a frame the device accepted, so it can store the setting.
inline constexpr int kAcceptedFramePauseMs = 20;

struct FrameReply {
    bool ok = false; // what GetFeature reported
    Frame frame{};   // the buffer after GetFeature, unscrambled: the reply when ok
};

class DeviceLink {
  public:
    // LIBRARY and SLEEPER must outlive the link; the scrambling settings are
    // copied from DESCRIPTION.
    DeviceLink(const DeviceLibrary& library, const DeviceDescription& description,
               Sleeper& sleeper);
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    const DeviceLibrary& library() const { return library_; }

    // Builds COMMAND with PARAMS in a zeroed frame and sends it (see below).
    bool SendFrame(uint8_t command, const FrameParams& params = {},
                   int accepted_pause_ms = kAcceptedFramePauseMs);
    // Sends a plain frame: byte 7 is recomputed from bytes 0-6, the frame is
    // scrambled when scrambling is on and handed to SetFeature. When the
    // device accepts it, the link pauses ACCEPTED_PAUSE_MS before anything else
    // goes out; a refused frame is not retried and skips the pause.
    bool SendFrame(Frame plain, int accepted_pause_ms = kAcceptedFramePauseMs);
    // Sends REQUEST as the caller prepared it (scrambled when on), reads the
    // device's answer with GetFeature and unscrambles it.
    FrameReply ReadFrame(const Frame& request);
    // One 32-byte packet, as it stands.
    bool WritePacket(const DataPacket& packet);
    // A pause a sequence asks for between steps.
    void Pause(int milliseconds);
    // A pause that began at START, when the step before it ended: the time
    // since then counts towards it.
    void PauseFrom(PauseClock::time_point start, int milliseconds);

    // Holds the link for a whole sequence of frames.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> LockSequence();

    // Selecting, watching, opening and closing the device.
    void SelectDevice(uint32_t vendor_id, uint32_t product_id);
    void StartMonitor(MessageCallback callback, void* ctx);
    void OpenFeatureDevice();
    bool OpenReportDevice();
    void CloseFeatureDevice();
    void CloseReportDevice();

  private:
    const DeviceLibrary& library_;
    Sleeper& sleeper_;
    const bool scramble_on_;
    const FrameKey key_;
    std::recursive_mutex sequence_mutex_;
    std::mutex io_mutex_;
};

} // namespace mousecfg
