/*
 * Asks the device for its firmware version and compares the two reply bytes with the version the
 * description expects. The link's sequence lock is held from the query frame through both pauses
 * and the read, so no other exchange can come between them. A failed read gives kUnreadable; a
 * description without an expected version gives kNotChecked, with the device bytes still filled
 * in.
 */
#include "device/firmware_query.h"

#include "common/trace.h"

namespace mousecfg {

FirmwareCheck QueryFirmwareVersion(DeviceLink& link, const DeviceDescription& description) {
    const auto sequence = link.LockSequence();
    link.SendFrame(kCommandFirmwareVersion, {}, 0);
    link.Pause(kFirmwareQueryPauseMs);
    // The read request carries the command byte only, no checksum.
    const FrameReply reply = link.ReadFrame(Frame{kCommandFirmwareVersion});
    // A failed read returns the default FirmwareCheck: kUnreadable, both bytes 0.
    if (!reply.ok) {
        return {};
    }
    FirmwareCheck check;
    check.device_high = reply.frame[1];
    check.device_low = reply.frame[2];
    DebugTrace("m_iVer_H: %02x, m_iVer_L: %02x, iVer_H: %02x, iVer_L: %02x\r\n",
               static_cast<unsigned>(description.expected_firmware_high),
               static_cast<unsigned>(description.expected_firmware_low), check.device_high,
               check.device_low);
    link.Pause(kFirmwareQueryPauseMs);
    if (!description.HasExpectedFirmware()) {
        check.match = FirmwareMatch::kNotChecked;
        return check;
    }
    const bool same = check.device_high == description.expected_firmware_high &&
                      check.device_low == description.expected_firmware_low;
    check.match = same ? FirmwareMatch::kMatch : FirmwareMatch::kMismatch;
    return check;
}

} // namespace mousecfg
