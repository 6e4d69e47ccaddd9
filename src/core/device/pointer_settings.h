#pragma once
// The host's pointer settings that a download applies (step 1): double-click
// time, pointer acceleration and speed, wheel scroll lines. The interface
// carries the host's own values, already mapped from the profile's slider
// positions; a desktop implementation translates them to its own units
// (device/pointer_units.h) and hands them to the system.
//
// Only the settings in which the profile differs from LastApplied are
// applied, in this order: double-click time; acceleration with speed (both
// when either profile field changed); wheel lines. A setting the host does
// not have is left alone and named once in the debug trace.

#include "common/result.h"
#include "model/profile_record.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mousecfg {

// The acceleration thresholds and level: 1, 6, 10 with enhanced precision,
// 0, 0, 0 without.
using PointerAcceleration = std::array<int, 3>;

// Wheel lines meaning one page per notch.
inline constexpr int kWheelScrollPage = -1;

// The host settings one implementation can change, as bits.
enum PointerSetting : unsigned {
    kPointerDoubleClick = 1u << 0,
    kPointerMotion = 1u << 1,     // speed and acceleration together
    kPointerWheelLines = 1u << 2, // a number of lines per notch
    kPointerWheelPage = 1u << 3,  // one page per notch
};
inline constexpr unsigned kAllPointerSettings =
    kPointerDoubleClick | kPointerMotion | kPointerWheelLines | kPointerWheelPage;

// What a page shows of the host: which settings reach it and its name for
// the texts ("GNOME", "KDE Plasma", "X11", "" when there is none).
struct PointerHost {
    unsigned supported = kAllPointerSettings;
    std::string name;
};

class PointerSettings {
  public:
    virtual ~PointerSettings() = default;

    virtual PointerHost Host() const = 0;
    // Called only for the settings Host() supports.
    virtual Status SetDoubleClickTime(int milliseconds) = 0;
    virtual Status SetMotion(const PointerAcceleration& acceleration, int speed) = 0; // 1..20
    virtual Status SetWheelScrollLines(int lines) = 0; // or kWheelScrollPage

    // The trace line for a setting the host lacks, written once per setting
    // and object. Called by ApplyPointerSettings.
    void NoteUnsupported(PointerSetting setting);

  private:
    unsigned noted_ = 0;
};

// For hosts without such settings: changes nothing and supports nothing.
class NullPointerSettings final : public PointerSettings {
  public:
    PointerHost Host() const override { return {0, ""}; }
    Status SetDoubleClickTime(int) override { return {}; }
    Status SetMotion(const PointerAcceleration&, int) override { return {}; }
    Status SetWheelScrollLines(int) override { return {}; }
};

// Supports everything and keeps every call as text, e.g. "double_click 550",
// "acceleration 1 6 10" followed by "speed 10", "wheel -1".
class RecordingPointerSettings final : public PointerSettings {
  public:
    PointerHost Host() const override { return {kAllPointerSettings, "recording"}; }
    Status SetDoubleClickTime(int milliseconds) override;
    Status SetMotion(const PointerAcceleration& acceleration, int speed) override;
    Status SetWheelScrollLines(int lines) override;

    const std::vector<std::string>& calls() const { return calls_; }

  private:
    std::vector<std::string> calls_;
};

// The mappings from the profile's fields to the host's values.
int DoubleClickTimeMs(int32_t double_click_speed); // 900 - 70 v
PointerAcceleration PointerAccelerationFor(int32_t enhance_pointer);
int HostPointerSpeed(int32_t pointer_speed); // table; anything off it gives 10
int WheelScrollLines(const ProfileRecord& profile);

// One setting handed to the host: which, the value in the host's words
// ("550 ms", "speed 10, acceleration on", "3 lines", "one page"), and the
// host's answer. Settings the host lacks are listed with `supported` false.
struct PointerChange {
    PointerSetting setting;
    std::string value;
    bool supported = true;
    Status status;
};

// Applies what differs between PROFILE and LAST_APPLIED; with no LAST_APPLIED
// (nothing known of the host's state) all four are applied. Returns what it
// handed over, in order; a refusal is also traced.
std::vector<PointerChange> ApplyPointerSettings(const ProfileRecord& profile,
                                                const ProfileRecord* last_applied,
                                                PointerSettings& host);

// "double-click time", "pointer speed and acceleration", "wheel lines",
// "one page per wheel notch".
const char* PointerSettingName(PointerSetting setting);

} // namespace mousecfg
