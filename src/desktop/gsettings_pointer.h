#pragma once
// GNOME and the desktops that share its settings: the mouse schema of
// GSettings (speed, acceleration profile, double-click time). GNOME has no
// wheel lines.

#include "device/pointer_settings.h"

namespace mousecfg {

inline constexpr char kGnomeMouseSchema[] = "org.gnome.desktop.peripherals.mouse";

// Whether the schema is installed (asking GSettings for a missing schema
// ends the process).
bool GnomeMouseSchemaInstalled();

class GsettingsPointerSettings final : public PointerSettings {
  public:
    PointerHost Host() const override;
    Status SetDoubleClickTime(int milliseconds) override;
    Status SetMotion(const PointerAcceleration& acceleration, int speed) override;
    Status SetWheelScrollLines(int lines) override;
};

} // namespace mousecfg
