/*
 * Matches hidraw nodes to the selected mouse and, for a role, prefers a fitting node on the
 * preferred USB device over the first fitting node in the list.
 */
#include "device_selection.h"

#include <algorithm>

namespace torvane {

bool BelongsTo(const HidNode& node, const DeviceId& id) {
    // Until selected is set, nothing matches, even a node whose ids are zero.
    return id.selected && node.vendor_id == id.vendor_id && node.product_id == id.product_id;
}

std::optional<HidNode> SelectNode(const std::vector<HidNode>& nodes, const DeviceId& id,
                                  InterfaceRole role, const std::string& preferred_usb_device) {
    auto fits = [&](const HidNode& n) {
        return BelongsTo(n, id) && DescriptorServes(n.report_descriptor, role);
    };
    auto preferred = [&](const HidNode& n) {
        // An empty preference never matches, so the plain search below decides.
        return fits(n) && !preferred_usb_device.empty() && n.usb_device == preferred_usb_device;
    };
    if (auto it = std::find_if(nodes.begin(), nodes.end(), preferred); it != nodes.end()) {
        return *it;
    }
    if (auto it = std::find_if(nodes.begin(), nodes.end(), fits); it != nodes.end()) {
        return *it;
    }
    return std::nullopt;
}

} // namespace torvane
