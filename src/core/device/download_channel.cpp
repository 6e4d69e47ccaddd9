/*
 * Runs each transfer of a sequence through the link, counts it in a WireTally and notes when it
 * ended, so that Pause can count time already spent since then.
 */
#include "device/download_channel.h"

#include <algorithm>

namespace mousecfg {

template <typename Transfer> auto DownloadChannel::Step(Transfer transfer) {
    auto result = transfer();
    // Noted after the transfer returns, which includes any accepted-frame sleep inside SendFrame.
    step_end_ = PauseClock::now();
    return result;
}

bool DownloadChannel::Send(uint8_t command, const FrameParams& params, int accepted_pause_ms) {
    return Send(BuildFrame(command, params), accepted_pause_ms);
}

bool DownloadChannel::Send(const Frame& plain, int accepted_pause_ms) {
    ++tally_.frames;
    const bool accepted = Step([&] { return link_.SendFrame(plain, accepted_pause_ms); });
    if (accepted) {
        // Counted only on acceptance, matching the link, which skips the sleep for a refused
        // frame.
        tally_.pause_ms += accepted_pause_ms;
    } else {
        ++tally_.refused_frames;
    }
    return accepted;
}

FrameReply DownloadChannel::Read(const Frame& request) {
    ++tally_.frames;
    FrameReply reply = Step([&] { return link_.ReadFrame(request); });
    if (!reply.ok) {
        ++tally_.refused_frames;
    }
    return reply;
}

bool DownloadChannel::Write(const DataPacket& packet) {
    ++tally_.packets;
    const bool written = Step([&] { return link_.WritePacket(packet); });
    if (!written) {
        ++tally_.refused_packets;
    }
    return written;
}

void DownloadChannel::Pause(int milliseconds) {
    tally_.pause_ms += milliseconds;
    // Example: a transfer ends at T, then Pause(20) twice: the first sleeps until T+20 and sets
    // step_end_ to T+20, the second sleeps until T+40. A negative length leaves the end at START.
    const PauseClock::time_point start = step_end_.value_or(PauseClock::now());
    link_.PauseFrom(start, milliseconds);
    step_end_ = start + std::chrono::milliseconds(std::max(milliseconds, 0));
}

} // namespace mousecfg
