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
    }
    return accepted;
}

FrameReply DownloadChannel::Read(const Frame& request) {
    ++tally_.frames;
    return link_.ReadFrame(request);
}

bool DownloadChannel::Write(const DataPacket& packet) {
    ++tally_.packets;
    return link_.WritePacket(packet);
}

void DownloadChannel::Pause(int milliseconds) {
    tally_.pause_ms += milliseconds;
    link_.Pause(milliseconds);
}

void DownloadChannel::Count(int frames, int packets) {
    tally_.frames += frames;
    tally_.packets += packets;
}

} // namespace mousecfg
