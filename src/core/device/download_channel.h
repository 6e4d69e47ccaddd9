#pragma once
// The device link as the settings download and the status exchange use it:
// every frame, read and packet of a sequence goes through here, so the caller
// learns how much crossed the wire and how long the sequence asked to pause.

#include "device/device_link.h"

#include <cstdint>
#include <optional>

namespace mousecfg {

struct WireTally {
    int frames = 0;   // 8-byte reports: SetFeature and GetFeature calls
    int packets = 0;  // 32-byte WriteUSB packets
    int pause_ms = 0; // pauses the sequence asked for, accepted-frame pauses included
    // Of those, the ones the plug-in reported as not sent or not read (the
    // mouse refused them, or it was gone). Nothing is retried; the caller
    // tells the user.
    int refused_frames = 0;
    int refused_packets = 0;

    bool AllAccepted() const { return refused_frames == 0 && refused_packets == 0; }
};

class DownloadChannel {
  public:
    explicit DownloadChannel(DeviceLink& link) : link_(link) {}

    DeviceLink& link() { return link_; }
    const WireTally& tally() const { return tally_; }

    // As DeviceLink::SendFrame: the pause follows only when the device accepted.
    bool Send(uint8_t command, const FrameParams& params = {},
              int accepted_pause_ms = kAcceptedFramePauseMs);
    bool Send(const Frame& plain, int accepted_pause_ms = kAcceptedFramePauseMs);
    FrameReply Read(const Frame& request);
    bool Write(const DataPacket& packet);
    // A pause the sequence takes whatever the device answered. It counts from
    // the end of the step before it (a transfer, or the pause it follows), so
    // pauses in a row end at the sum of their lengths, not later.
    void Pause(int milliseconds);

  private:
    // Runs one transfer of the sequence and notes when it ended.
    template <typename Transfer> auto Step(Transfer transfer);

    DeviceLink& link_;
    WireTally tally_;
    std::optional<PauseClock::time_point> step_end_; // none before the first step
};

} // namespace mousecfg
