#pragma once
// KDE Plasma: the keys its mouse settings module writes, in the files it
// writes them to, then the change announced on the session bus so running
// applications and the compositor read them again.
//
//   kdeglobals  [KDE]    DoubleClickInterval, WheelScrollLines
//   kcminputrc  [Mouse]  XLbInptPointerAcceleration, X11LibInputXAccelProfileFlat
//   kcminputrc  [Libinput][vid][pid][name]  PointerAcceleration,
//               PointerAccelerationProfile (1 flat, 2 adaptive): the mouse's
//               own groups, where the desktop already keeps some
//
// Plasma has no one-page wheel setting.

#include "device/pointer_settings.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace mousecfg {

// One written file: its name ("kdeglobals") and the groups and keys changed.
struct KdeFileChange {
    std::string file;
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
};
using KdeAnnounce = std::function<void(const KdeFileChange&)>;

// The desktop's own announcement on the session bus (nothing when there is
// no session bus).
void AnnounceKdeChange(const KdeFileChange& change);

class KdePointerSettings final : public PointerSettings {
  public:
    KdePointerSettings(std::filesystem::path config_home, uint32_t vendor_id, uint32_t product_id,
                       KdeAnnounce announce = AnnounceKdeChange);

    PointerHost Host() const override;
    Status SetDoubleClickTime(int milliseconds) override;
    Status SetMotion(const PointerAcceleration& acceleration, int speed) override;
    Status SetWheelScrollLines(int lines) override;

  private:
    Status Write(const std::string& file,
                 const std::function<void(class KConfigText&, KdeFileChange&)>& edit);

    std::filesystem::path config_home_;
    std::string device_group_prefix_; // "Libinput][<vid>][<pid>]["
    KdeAnnounce announce_;
};

} // namespace mousecfg
