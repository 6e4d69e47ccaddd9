/*
 * Implements the KDE Plasma backend by editing kdeglobals and kcminputrc under the session's
 * config home. Each setter goes through Write, which runs a KConfigText edit via EditKConfigFile.
 * Meanwhile SetKeys records each group and key set in a KdeFileChange, and that record goes to the
 * announce callback only when the file edit succeeds. SetMotion writes the general Mouse keys and
 * also this mouse's Libinput groups already present.
 */
#include "desktop/kde_pointer.h"

#include "desktop/kconfig_text.h"
#include "device/pointer_units.h"

#include <array>
#include <charconv>

namespace mousecfg {
namespace {

constexpr char kGlobals[] = "kdeglobals";
constexpr char kInput[] = "kcminputrc";
constexpr char kGlobalsGroup[] = "KDE";
constexpr char kMouseGroup[] = "Mouse";

// The C locale's spelling whatever the process's locale: the files are read
// that way.
std::string DoubleText(double value) {
    // to_chars with no format gives the shortest round-trip text, always with '.', so 0.5 becomes
    // "0.5". The result pointer marks where the text ends.
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), result.ptr);
}

// Sets KEYS of GROUP and notes them in CHANGE.
void SetKeys(KConfigText& text, KdeFileChange& change, const std::string& group,
             const std::vector<std::pair<std::string, std::string>>& keys) {
    // Every key is recorded, even when its value did not change. Because an unchanged file still
    // returns success, it is still announced.
    std::vector<std::string> names;
    for (const auto& [key, value] : keys) {
        text.Set(group, key, value);
        names.push_back(key);
    }
    change.groups.emplace_back(group, std::move(names));
}

} // namespace

// The ids are in decimal, so 1241 and 63015 give "Libinput][1241][63015][". The trailing "]["
// keeps id 12 from matching groups of id 123.
KdePointerSettings::KdePointerSettings(std::filesystem::path config_home, uint32_t vendor_id,
                                       uint32_t product_id, KdeAnnounce announce)
    : config_home_(std::move(config_home)),
      device_group_prefix_("Libinput][" + std::to_string(vendor_id) + "][" +
                           std::to_string(product_id) + "]["),
      announce_(std::move(announce)) {}

PointerHost KdePointerSettings::Host() const {
    return {kPointerDoubleClick | kPointerMotion | kPointerWheelLines, "KDE Plasma"};
}

Status KdePointerSettings::Write(const std::string& file,
                                 const std::function<void(KConfigText&, KdeFileChange&)>& edit) {
    // change is filled in by the edit lambda, so it lists the keys only once EditKConfigFile has
    // run.
    KdeFileChange change{file, {}};
    Status written =
        EditKConfigFile(config_home_ / file, [&](KConfigText& text) { edit(text, change); });
    if (written && announce_)
        announce_(change);
    return written;
}

Status KdePointerSettings::SetDoubleClickTime(int milliseconds) {
    return Write(kGlobals, [&](KConfigText& text, KdeFileChange& change) {
        SetKeys(text, change, kGlobalsGroup,
                {{"DoubleClickInterval", std::to_string(DesktopDoubleClickMs(milliseconds))}});
    });
}

Status KdePointerSettings::SetMotion(const PointerAcceleration& acceleration, int speed) {
    const bool adaptive = AccelerationEnhanced(acceleration);
    // The speed is converted once, so both kinds of group get the same string.
    const std::string normalized = DoubleText(NormalizedPointerSpeed(speed));
    return Write(kInput, [&](KConfigText& text, KdeFileChange& change) {
        SetKeys(text, change, kMouseGroup,
                {{"XLbInptPointerAcceleration", normalized},
                 {"X11LibInputXAccelProfileFlat", adaptive ? "false" : "true"}});
        // Groups is read after the Mouse keys are set. Only device groups that already exist are
        // updated; none are created.
        for (const std::string& group : text.Groups()) {
            if (group.starts_with(device_group_prefix_))
                SetKeys(text, change, group,
                        {{"PointerAcceleration", normalized},
                         {"PointerAccelerationProfile", adaptive ? "2" : "1"}});
        }
    });
}

Status KdePointerSettings::SetWheelScrollLines(int lines) {
    // The one-page value is refused before either file is touched.
    if (lines == kWheelScrollPage)
        return Error{"KDE Plasma has no one-page wheel setting"};
    return Write(kGlobals, [&](KConfigText& text, KdeFileChange& change) {
        SetKeys(text, change, kGlobalsGroup,
                {{"WheelScrollLines", std::to_string(DesktopWheelLines(lines))}});
    });
}

} // namespace mousecfg
