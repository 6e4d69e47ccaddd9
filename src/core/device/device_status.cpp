/*
 * Reads the status while holding the link's sequence lock, so no other frame goes out between the
 * prepare frame and the read.
 */
#include "device/device_status.h"

namespace mousecfg {

FrameReply ReadDeviceStatus(DeviceLink& link) {
    const auto sequence = link.LockSequence();
    link.SendFrame(kCommandStatusPrepare, {}, 0);
    return link.ReadFrame(BuildFrame(kCommandStatusRead));
}

} // namespace mousecfg
