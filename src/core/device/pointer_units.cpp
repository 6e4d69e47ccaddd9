/*
 * Converts host pointer values into the units desktops use. PointerSpeedPosition inverts the
 * HostPointerSpeed table, and the normalized speed and the X pointer control build on that
 * position. The clamps hold times and line counts to the slider ranges.
 */
#include "device/pointer_units.h"

#include <algorithm>

namespace mousecfg {
namespace {

constexpr int kMiddlePosition = 6;
constexpr int kPositions = 11;
constexpr int kXDenominator = 10;
constexpr int kXThresholdEnhanced = 6; // the first threshold of the enhanced triple
constexpr int kXThresholdFlat = 1;

} // namespace

int PointerSpeedPosition(int host_speed) {
    // Linear search over the table: speed 8 is found at position 5, while 7 is not in the table
    // and gives 6.
    for (int position = 1; position <= kPositions; ++position) {
        if (HostPointerSpeed(position) == host_speed)
            return position;
    }
    return kMiddlePosition;
}

double NormalizedPointerSpeed(int host_speed) {
    // Position 1 gives -1.0, 6 gives 0.0 and 11 gives 1.0.
    return (PointerSpeedPosition(host_speed) - kMiddlePosition) / 5.0;
}

bool AccelerationEnhanced(const PointerAcceleration& acceleration) {
    return acceleration != PointerAccelerationFor(0);
}

int DesktopDoubleClickMs(int milliseconds) {
    return std::clamp(milliseconds, kDesktopDoubleClickMinMs, kDesktopDoubleClickMaxMs);
}

int DesktopWheelLines(int lines) {
    return std::clamp(lines, kDesktopWheelLinesMin, kDesktopWheelLinesMax);
}

XPointerControl XPointerControlFor(const PointerAcceleration& acceleration, int host_speed) {
    // The round trip snaps an off-table speed to 10. Speed 8 gives 16/10 above threshold 6 when
    // enhanced, and 8/10 above 1 when flat.
    const int speed = HostPointerSpeed(PointerSpeedPosition(host_speed));
    if (AccelerationEnhanced(acceleration))
        return {2 * speed, kXDenominator, kXThresholdEnhanced};
    return {speed, kXDenominator, kXThresholdFlat};
}

} // namespace mousecfg
