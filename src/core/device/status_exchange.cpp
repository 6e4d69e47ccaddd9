#include "device/status_exchange.h"

#include "common/trace.h"
#include "device/device_status.h"

#include <utility>

namespace mousecfg {

Frame StatusWriteFrame(const Frame& reply, int32_t lift_off_enable) {
    Frame frame = reply;
    frame[0] = kCommandStatusWrite;
    frame[3] = static_cast<uint8_t>(frame[3] & ~kStatusLiftOffBit);
    if (lift_off_enable == 1) {
        frame[3] |= kStatusLiftOffBit;
    }
    frame[4] = kStatusByte4;
    SealFrame(frame);
    return frame;
}

bool ExchangeDeviceStatus(DownloadChannel& channel, int32_t lift_off_enable) {
    const auto sequence = channel.link().LockSequence();
    // ReadDeviceStatus's two steps, each counted with what the device did.
    channel.Send(kCommandStatusPrepare, {}, 0);
    const FrameReply status = channel.Read(BuildFrame(kCommandStatusRead));
    if (!status.ok) {
        // Without the device's own bytes a write would replace them with the
        // request's zeros; the device keeps its status instead.
        DebugTrace("status read failed: no status write\r\n");
        return false;
    }
    return channel.Send(StatusWriteFrame(status.frame, lift_off_enable));
}

bool ExchangeDeviceStatus(DeviceLink& link, int32_t lift_off_enable) {
    DownloadChannel channel(link);
    return ExchangeDeviceStatus(channel, lift_off_enable);
}

DeviceConnection::StatusExchange MakeStatusExchange(std::function<int32_t()> lift_off_enable) {
    return [lift_off_enable = std::move(lift_off_enable)](DeviceLink& link) {
        ExchangeDeviceStatus(link, lift_off_enable());
    };
}

} // namespace mousecfg
