/*
 * Maps a profile's pointer fields to host values and hands them to a PointerSettings
 * implementation, only for the field groups that changed since the last applied profile.
 * ApplyPointerSettings compares each group, computes the host value with the mapping functions and
 * passes it through Hand. Hand checks the host's supported bits before calling anything. A setting
 * the host lacks is recorded in the result and traced once per object through the noted_ bitmask.
 * RecordingPointerSettings turns each call into text and always reports success.
 */
#include "device/pointer_settings.h"

#include "common/trace.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace mousecfg {
namespace {

// Slider positions 1..11 to the host's speed 1..20.
constexpr std::array<int, 11> kHostPointerSpeeds = {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20};
// Used for any position outside 1..11; it equals what the middle position 6 gives.
constexpr int kHostPointerSpeedOffTable = 10;

constexpr PointerAcceleration kEnhancedAcceleration = {1, 6, 10};
// Accelerated compares against this triple, so any other triple counts as acceleration on.
constexpr PointerAcceleration kNoAcceleration = {0, 0, 0};

std::string AccelerationText(const PointerAcceleration& acceleration) {
    return std::to_string(acceleration[0]) + " " + std::to_string(acceleration[1]) + " " +
           std::to_string(acceleration[2]);
}

bool Accelerated(const PointerAcceleration& acceleration) {
    return acceleration != kNoAcceleration;
}

// Only kWheelScrollPage reads as "one page"; any other count, e.g. 3, reads as "3 lines".
std::string WheelText(int lines) {
    return lines == kWheelScrollPage ? "one page" : std::to_string(lines) + " lines";
}

// Hands one setting to HOST when it has it; notes it once when it has not.
PointerChange Hand(PointerSettings& host, PointerSetting setting, std::string value,
                   const auto& call) {
    // The change starts as supported with a default status; only the call below can change the
    // status.
    PointerChange change{setting, std::move(value), true, {}};
    // A setting missing from the host's supported bits is never called, so implementations see
    // only what they support.
    if ((host.Host().supported & setting) == 0) {
        change.supported = false;
        host.NoteUnsupported(setting);
        return change;
    }
    change.status = call();
    // A failure is traced with its error text and still returned, so the caller sees the refusal
    // as well.
    if (!change.status)
        DebugTrace("pointer settings: %s not applied: %s\r\n", PointerSettingName(setting),
                   change.status.error().c_str());
    return change;
}

} // namespace

void PointerSettings::NoteUnsupported(PointerSetting setting) {
    // noted_ holds one bit per setting, so each setting is traced at most once for this object's
    // lifetime, however many downloads ask.
    if ((noted_ & setting) != 0)
        return;
    noted_ |= setting;
    // An empty host name is traced as "this desktop".
    const std::string name = Host().name;
    DebugTrace("pointer settings: %s has no %s; left alone\r\n",
               name.empty() ? "this desktop" : name.c_str(), PointerSettingName(setting));
}

Status RecordingPointerSettings::SetDoubleClickTime(int milliseconds) {
    calls_.push_back("double_click " + std::to_string(milliseconds));
    return {};
}

// One call records two entries, acceleration first and then speed.
Status RecordingPointerSettings::SetMotion(const PointerAcceleration& acceleration, int speed) {
    calls_.push_back("acceleration " + AccelerationText(acceleration));
    calls_.push_back("speed " + std::to_string(speed));
    return {};
}

Status RecordingPointerSettings::SetWheelScrollLines(int lines) {
    calls_.push_back("wheel " + std::to_string(lines));
    return {};
}

// Computed wide and held to int: a damaged record must not overflow it.
int DoubleClickTimeMs(int32_t double_click_speed) {
    // Speed 5 gives 900 - 350 = 550 ms and speed 0 gives 900 ms. Only the int range is enforced
    // here; DesktopDoubleClickMs applies the desktop range.
    const int64_t ms = 900 - int64_t{70} * double_click_speed;
    return static_cast<int>(
        std::clamp<int64_t>(ms, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

PointerAcceleration PointerAccelerationFor(int32_t enhance_pointer) {
    // Any nonzero enhance_pointer, not only 1, selects the enhanced triple.
    return enhance_pointer != 0 ? kEnhancedAcceleration : kNoAcceleration;
}

int HostPointerSpeed(int32_t pointer_speed) {
    // Position 3 reads index 2, speed 4; position 0, negatives and anything above 11 give 10.
    if (pointer_speed < 1 || pointer_speed > static_cast<int32_t>(kHostPointerSpeeds.size())) {
        return kHostPointerSpeedOffTable;
    }
    return kHostPointerSpeeds[static_cast<size_t>(pointer_speed - 1)];
}

int WheelScrollLines(const ProfileRecord& profile) {
    // Any nonzero scroll_one_page wins, whatever scroll_lines holds.
    return profile.scroll_one_page != 0 ? kWheelScrollPage : profile.scroll_lines;
}

std::vector<PointerChange> ApplyPointerSettings(const ProfileRecord& profile,
                                                const ProfileRecord* last_applied,
                                                PointerSettings& host) {
    const ProfileRecord* last = last_applied;
    std::vector<PointerChange> changes;
    // A null last makes each condition true at once, so every group is handed over, in the order
    // double-click, motion, wheel.
    if (!last || profile.double_click_speed != last->double_click_speed) {
        const int ms = DoubleClickTimeMs(profile.double_click_speed);
        changes.push_back(Hand(host, kPointerDoubleClick, std::to_string(ms) + " ms",
                               [&] { return host.SetDoubleClickTime(ms); }));
    }
    // Speed and acceleration travel in one SetMotion call, so a change to either field resends
    // both.
    if (!last || profile.pointer_speed != last->pointer_speed ||
        profile.enhance_pointer != last->enhance_pointer) {
        const PointerAcceleration acceleration = PointerAccelerationFor(profile.enhance_pointer);
        const int speed = HostPointerSpeed(profile.pointer_speed);
        changes.push_back(Hand(host, kPointerMotion,
                               "speed " + std::to_string(speed) + ", acceleration " +
                                   (Accelerated(acceleration) ? "on" : "off"),
                               [&] { return host.SetMotion(acceleration, speed); }));
    }
    if (!last || profile.scroll_lines != last->scroll_lines ||
        profile.scroll_one_page != last->scroll_one_page) {
        const int lines = WheelScrollLines(profile);
        // The bit checked depends on the value: one page needs kPointerWheelPage and a line count
        // needs kPointerWheelLines, so a host may support one form and not the other.
        changes.push_back(Hand(host,
                               lines == kWheelScrollPage ? kPointerWheelPage : kPointerWheelLines,
                               WheelText(lines), [&] { return host.SetWheelScrollLines(lines); }));
    }
    return changes;
}

const char* PointerSettingName(PointerSetting setting) {
    switch (setting) {
    case kPointerDoubleClick:
        return "double-click time";
    case kPointerMotion:
        return "pointer speed and acceleration";
    case kPointerWheelLines:
        return "wheel lines";
    case kPointerWheelPage:
        return "one page per wheel notch";
    }
    // A value that is not one of the four single bits, such as a combination, gets this generic
    // name.
    return "pointer setting";
}

} // namespace mousecfg
