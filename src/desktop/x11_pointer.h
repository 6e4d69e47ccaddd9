#pragma once
// Any other X session: the X server's pointer control (acceleration and
// threshold). X has no double-click time or wheel lines of its own; those
// are left alone rather than imitated.

#include "device/pointer_settings.h"

#include <string>

namespace mousecfg {

// Whether an X server answers on DISPLAY.
bool XDisplayReachable(const std::string& display);

class X11PointerSettings final : public PointerSettings {
  public:
    explicit X11PointerSettings(std::string display) : display_(std::move(display)) {}

    PointerHost Host() const override;
    Status SetDoubleClickTime(int milliseconds) override;
    Status SetMotion(const PointerAcceleration& acceleration, int speed) override;
    Status SetWheelScrollLines(int lines) override;

  private:
    std::string display_;
};

} // namespace mousecfg
