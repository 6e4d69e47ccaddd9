#include "device/download_channel.h"

namespace mousecfg {

bool DownloadChannel::Send(uint8_t command, const FrameParams& params, int accepted_pause_ms) {
    return Send(BuildFrame(command, params), accepted_pause_ms);
}

bool DownloadChannel::Send(const Frame& plain, int accepted_pause_ms) {
    ++tally_.frames;
    const bool accepted = link_.SendFrame(plain, accepted_pause_ms);
    if (accepted) {
        tally_.pause_ms += accepted_pause_ms;
    } else {
        ++tally_.refused_frames;
    }
    return accepted;
}

FrameReply DownloadChannel::Read(const Frame& request) {
    ++tally_.frames;
    FrameReply reply = link_.ReadFrame(request);
    if (!reply.ok) {
        ++tally_.refused_frames;
    }
    return reply;
}

bool DownloadChannel::Write(const DataPacket& packet) {
    ++tally_.packets;
    const bool written = link_.WritePacket(packet);
    if (!written) {
        ++tally_.refused_packets;
    }
    return written;
}

void DownloadChannel::Pause(int milliseconds) {
    tally_.pause_ms += milliseconds;
    link_.Pause(milliseconds);
}

} // namespace mousecfg
