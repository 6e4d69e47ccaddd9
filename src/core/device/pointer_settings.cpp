#include "device/pointer_settings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace mousecfg {
namespace {

// Slider positions 1..11 to the host's speed 1..20.
constexpr std::array<int, 11> kHostPointerSpeeds = {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20};
constexpr int kHostPointerSpeedOffTable = 10;

constexpr PointerAcceleration kEnhancedAcceleration = {1, 6, 10};
constexpr PointerAcceleration kNoAcceleration = {0, 0, 0};

} // namespace

void RecordingPointerSettings::SetDoubleClickTime(int milliseconds) {
    calls_.push_back("double_click " + std::to_string(milliseconds));
}

void RecordingPointerSettings::SetAcceleration(const PointerAcceleration& acceleration) {
    calls_.push_back("acceleration " + std::to_string(acceleration[0]) + " " +
                     std::to_string(acceleration[1]) + " " + std::to_string(acceleration[2]));
}

void RecordingPointerSettings::SetSpeed(int speed) {
    calls_.push_back("speed " + std::to_string(speed));
}

void RecordingPointerSettings::SetWheelScrollLines(int lines) {
    calls_.push_back("wheel " + std::to_string(lines));
}

// Computed wide and held to int: a damaged record must not overflow it.
int DoubleClickTimeMs(int32_t double_click_speed) {
    const int64_t ms = 900 - int64_t{70} * double_click_speed;
    return static_cast<int>(
        std::clamp<int64_t>(ms, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

PointerAcceleration PointerAccelerationFor(int32_t enhance_pointer) {
    return enhance_pointer != 0 ? kEnhancedAcceleration : kNoAcceleration;
}

int HostPointerSpeed(int32_t pointer_speed) {
    if (pointer_speed < 1 || pointer_speed > static_cast<int32_t>(kHostPointerSpeeds.size())) {
        return kHostPointerSpeedOffTable;
    }
    return kHostPointerSpeeds[static_cast<size_t>(pointer_speed - 1)];
}

int WheelScrollLines(const ProfileRecord& profile) {
    return profile.scroll_one_page != 0 ? kWheelScrollPage : profile.scroll_lines;
}

void ApplyPointerSettings(const ProfileRecord& profile, const ProfileRecord* last_applied,
                          PointerSettings& host) {
    const ProfileRecord* last = last_applied;
    if (!last || profile.double_click_speed != last->double_click_speed) {
        host.SetDoubleClickTime(DoubleClickTimeMs(profile.double_click_speed));
    }
    if (!last || profile.pointer_speed != last->pointer_speed ||
        profile.enhance_pointer != last->enhance_pointer) {
        host.SetAcceleration(PointerAccelerationFor(profile.enhance_pointer));
        host.SetSpeed(HostPointerSpeed(profile.pointer_speed));
    }
    if (!last || profile.scroll_lines != last->scroll_lines ||
        profile.scroll_one_page != last->scroll_one_page) {
        host.SetWheelScrollLines(WheelScrollLines(profile));
    }
}

} // namespace mousecfg
