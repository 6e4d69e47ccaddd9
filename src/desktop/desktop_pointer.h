#pragma once
// The host pointer settings of the session the program runs in, chosen when
// it starts: GNOME and its relatives through GSettings, KDE Plasma through
// its configuration files, any other X session through the X pointer
// control, and nothing at all elsewhere (a Wayland session of another
// desktop, a console). MOUSECFG_POINTER=gnome|kde|x11|none overrides the
// choice.

#include "device/pointer_settings.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace mousecfg {

enum class PointerBackend { kNone, kGnome, kKde, kX11 };

// What the choice looks at, read from the environment.
struct DesktopSession {
    std::string current_desktop;       // XDG_CURRENT_DESKTOP, e.g. "ubuntu:GNOME"
    std::string display;               // DISPLAY
    std::string forced;                // MOUSECFG_POINTER
    std::filesystem::path config_home; // XDG_CONFIG_HOME, else ~/.config

    static DesktopSession FromEnvironment();
};

// What can be reached; asked only when the choice needs it.
struct DesktopReach {
    bool (*gnome_schema)() = nullptr;
    bool (*x_display)(const std::string& display) = nullptr;
};
DesktopReach RealDesktopReach();

PointerBackend ChoosePointerBackend(const DesktopSession& session, const DesktopReach& reach);

// The chosen implementation. VENDOR_ID and PRODUCT_ID name the mouse, for the
// desktops that keep settings per device.
std::unique_ptr<PointerSettings> MakePointerSettings(PointerBackend backend,
                                                     const DesktopSession& session,
                                                     uint32_t vendor_id, uint32_t product_id);

// Both steps for this process's session.
std::unique_ptr<PointerSettings> MakeDesktopPointerSettings(uint32_t vendor_id,
                                                            uint32_t product_id);

const char* PointerBackendName(PointerBackend backend); // "gnome", "kde", "x11", "none"

} // namespace mousecfg
