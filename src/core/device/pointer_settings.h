#pragma once
// The host's pointer settings that a download applies (step 1): double-click
// time, pointer acceleration and speed, wheel scroll lines. The interface
// carries the host's own values, already mapped from the profile's slider
// positions; a desktop implementation only hands them to the system.
//
// Only the settings in which the profile differs from LastApplied are
// applied, in this order: double-click time; acceleration then speed (both
// when either profile field changed); wheel lines.

#include "model/profile_record.h"

#include <array>
#include <string>
#include <vector>

namespace mousecfg {

// The acceleration thresholds and level: 1, 6, 10 with enhanced precision,
// 0, 0, 0 without.
using PointerAcceleration = std::array<int, 3>;

// Wheel lines meaning one page per notch.
inline constexpr int kWheelScrollPage = -1;

class PointerSettings {
  public:
    virtual ~PointerSettings() = default;
    virtual void SetDoubleClickTime(int milliseconds) = 0;
    virtual void SetAcceleration(const PointerAcceleration& acceleration) = 0;
    virtual void SetSpeed(int speed) = 0;            // 1..20
    virtual void SetWheelScrollLines(int lines) = 0; // or kWheelScrollPage
};

// For hosts without such settings, and for mousectl.
class NullPointerSettings final : public PointerSettings {
  public:
    void SetDoubleClickTime(int) override {}
    void SetAcceleration(const PointerAcceleration&) override {}
    void SetSpeed(int) override {}
    void SetWheelScrollLines(int) override {}
};

// Keeps every call as text, e.g. "double_click 550", "acceleration 1 6 10",
// "speed 10", "wheel -1".
class RecordingPointerSettings final : public PointerSettings {
  public:
    void SetDoubleClickTime(int milliseconds) override;
    void SetAcceleration(const PointerAcceleration& acceleration) override;
    void SetSpeed(int speed) override;
    void SetWheelScrollLines(int lines) override;

    const std::vector<std::string>& calls() const { return calls_; }

  private:
    std::vector<std::string> calls_;
};

// The mappings from the profile's fields to the host's values.
int DoubleClickTimeMs(int32_t double_click_speed); // 900 - 70 v
PointerAcceleration PointerAccelerationFor(int32_t enhance_pointer);
int HostPointerSpeed(int32_t pointer_speed); // table; anything off it gives 10
int WheelScrollLines(const ProfileRecord& profile);

// Applies what differs between PROFILE and LAST_APPLIED; with no LAST_APPLIED
// (nothing known of the host's state) all four are applied.
void ApplyPointerSettings(const ProfileRecord& profile, const ProfileRecord* last_applied,
                          PointerSettings& host);

} // namespace mousecfg
