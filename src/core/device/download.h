#pragma once
// The settings download: the whole profile to the mouse, always every
// setting, in a fixed order, with the pauses the firmware needs.
//
//    1  host pointer settings that differ from LastApplied
//    2  LastApplied = the profile
//    3  status exchange (0x83, 0x8B read, 0x03)
//    4  0x02 button mode        5  0x01 report rate      6  0x0B current stage
//    7  0x0C fixed colour       8  0x0D lighting effect
//    9  0x10 colour tables 0 and 1, each with its packet
//   10  DPI stage table (dpi_stages.h)
//   11  key table, macro and gun blocks, slot colours (button_upload.h)
//   12  0x04 lift-off and key response (only with a lift-off setting)
//   13  closing frame 08 AA CC EE
//   14  high-resolution mask for the sensors that have one
//
// Saving the stores (step 15) is the caller's, on the thread that owns them.
// A frame or packet the device refuses is skipped; nothing is retried.

#include "config/device_description.h"
#include "device/download_channel.h"
#include "device/pointer_settings.h"
#include "model/profile_record.h"

#include <optional>

namespace mousecfg {

struct DownloadContext {
    DeviceLink& link;
    const DeviceDescription& description;
    PointerSettings& pointer;
};

// Runs steps 1-14 for PROFILE (a snapshot the caller keeps still). Pointer
// settings: only those that differ from LAST_APPLIED, or all four when it is
// empty (nothing known of the host); LAST_APPLIED then becomes PROFILE, even
// when the device is absent. Holds the link for the whole sequence.
WireTally DownloadSettings(const DownloadContext& context, const ProfileRecord& profile,
                           std::optional<ProfileRecord>& last_applied);

} // namespace mousecfg
