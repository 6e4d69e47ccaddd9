#pragma once
// Which hidraw node serves which role for the selected mouse.

#include "hid_system.h"
#include "report_descriptor.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace torvane {

// The USB ids given to Set_VIDPID. Until then nothing matches.
struct DeviceId {
    uint32_t vendor_id = 0;
    uint32_t product_id = 0;
    bool selected = false;
};

bool BelongsTo(const HidNode& node, const DeviceId& id);

// The first node of the device that serves the role (report_descriptor.h),
// taking one of preferred_usb_device first so that the interfaces opened
// belong to the same mouse when two are plugged in.
std::optional<HidNode> SelectNode(const std::vector<HidNode>& nodes, const DeviceId& id,
                                  InterfaceRole role, const std::string& preferred_usb_device);

} // namespace torvane
