#pragma once
// The host values of pointer_settings.h in each desktop's own units. One
// table, used by every desktop implementation and by the docs:
//
// | Setting        | Host value           | GNOME (GSettings)            | KDE Plasma (files) | X11
// pointer control              |
// |----------------|----------------------|------------------------------|--------------------------------------------|----------------------------------|
// | double-click   | t ms (900 - 70 v)    | `double-click` = t           | kdeglobals
// `DoubleClickInterval` = t       | none                             | | speed          | 1..20
// (slider 1..11) | `speed` = (v - 6) / 5        | kcminputrc `XLbInptPointerAcceleration`,   |
// acceleration s/10 (no enhance),  | |                |                      | |
// `PointerAcceleration` = (v - 6) / 5        | 2s/10 (enhance)                  | | enhance | 1 6
// 10 / 0 0 0       | `accel-profile` 'adaptive' / | `X11LibInputXAccelProfileFlat` false/true, |
// threshold 6 (enhance) /          | |                |                      | 'flat' |
// `PointerAccelerationProfile` 2 / 1         | 1 (every move scaled)            | | wheel lines | n
// lines              | none                         | kdeglobals `WheelScrollLines` = n          |
// none                             | | one page       | -1                   | none | none | none |
//
// v is the slider position the host speed came from; t and n are held to
// what the sliders can give (60..900 ms, 1..20 lines), so a damaged profile
// never hands a desktop a negative time or a thousand lines.

#include "device/pointer_settings.h"

namespace mousecfg {

inline constexpr int kDesktopDoubleClickMinMs = 60;  // slider position 12
inline constexpr int kDesktopDoubleClickMaxMs = 900; // slider position 0
inline constexpr int kDesktopWheelLinesMin = 1;
inline constexpr int kDesktopWheelLinesMax = 20;

// The slider position 1..11 a host speed came from; off the table: 6.
int PointerSpeedPosition(int host_speed);

// The libinput-style speed -1..1 of GNOME and KDE: (v - 6) / 5.
double NormalizedPointerSpeed(int host_speed);

// Whether the acceleration triple asks for enhanced precision.
bool AccelerationEnhanced(const PointerAcceleration& acceleration);

int DesktopDoubleClickMs(int milliseconds);
int DesktopWheelLines(int lines);

// The X pointer control: motion above `threshold` pixels is multiplied by
// numerator / denominator.
struct XPointerControl {
    int numerator;
    int denominator;
    int threshold;
    bool operator==(const XPointerControl&) const = default;
};
XPointerControl XPointerControlFor(const PointerAcceleration& acceleration, int host_speed);

} // namespace mousecfg
