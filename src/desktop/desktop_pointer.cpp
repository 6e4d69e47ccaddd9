/*
 * Decides which host pointer backend to use and builds it. FromEnvironment reads the relevant
 * variables into a DesktopSession. ChoosePointerBackend turns that session, plus a DesktopReach of
 * probe functions, into a PointerBackend, and MakePointerSettings builds the matching
 * implementation. MakeDesktopPointerSettings chains these for the running process.
 * PointerBackendName maps a backend back to the same short names the override accepts.
 */
#include "desktop/desktop_pointer.h"

#include "desktop/gsettings_pointer.h"
#include "desktop/kde_pointer.h"
#include "desktop/x11_pointer.h"

#include <array>
#include <cstdlib>
#include <string_view>

namespace mousecfg {
namespace {

// An unset variable reads as empty, so callers test for emptiness instead of null.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

struct BackendName {
    PointerBackend backend;
    const char* name;
};
// This one table serves both directions: matching MOUSECFG_POINTER to a backend and naming a
// backend. Its "none" entry lets the override force kNone.
constexpr std::array<BackendName, 4> kBackendNames = {{
    {PointerBackend::kNone, "none"},
    {PointerBackend::kGnome, "gnome"},
    {PointerBackend::kKde, "kde"},
    {PointerBackend::kX11, "x11"},
}};

// The desktops that keep their mouse settings in GNOME's schema.
constexpr std::array<std::string_view, 4> kGnomeLike = {"GNOME", "Unity", "Budgie", "Pantheon"};

// Whether the colon-separated XDG_CURRENT_DESKTOP names one of NAMES.
template <size_t N>
bool NamesOneOf(std::string_view desktops, const std::array<std::string_view, N>& names) {
    // Checks each colon-separated entry in turn, comparing case by case. For "ubuntu:GNOME",
    // "ubuntu" fails and "GNOME" matches.
    while (!desktops.empty()) {
        const size_t colon = desktops.find(':');
        const std::string_view desktop = desktops.substr(0, colon);
        for (std::string_view name : names) {
            if (desktop == name)
                return true;
        }
        // With no colon left, the last entry has just been checked, and emptying the view ends the
        // loop.
        desktops = colon == std::string_view::npos ? "" : desktops.substr(colon + 1);
    }
    return false;
}

} // namespace

DesktopSession DesktopSession::FromEnvironment() {
    DesktopSession session;
    session.current_desktop = Env("XDG_CURRENT_DESKTOP");
    session.display = Env("DISPLAY");
    session.forced = Env("MOUSECFG_POINTER");
    const std::string config = Env("XDG_CONFIG_HOME");
    // Unlike AutostartEntryPath, any non-empty value is taken here, relative ones included.
    session.config_home = !config.empty() ? std::filesystem::path(config)
                                          : std::filesystem::path(Env("HOME")) / ".config";
    return session;
}

DesktopReach RealDesktopReach() {
    return {&GnomeMouseSchemaInstalled, &XDisplayReachable};
}

// The order is: a recognised override, then a GNOME-like desktop whose schema is installed, then
// KDE, then a reachable DISPLAY, else none. An unknown override value falls through to detection.
// A null probe counts as unreachable, and a probe runs only when the test before it passes. For
// example, XDG_CURRENT_DESKTOP=KDE with DISPLAY=:0 gives kKde without probing X.
PointerBackend ChoosePointerBackend(const DesktopSession& session, const DesktopReach& reach) {
    for (const BackendName& named : kBackendNames) {
        if (session.forced == named.name)
            return named.backend;
    }
    if (NamesOneOf(session.current_desktop, kGnomeLike) && reach.gnome_schema &&
        reach.gnome_schema())
        return PointerBackend::kGnome;
    if (NamesOneOf(session.current_desktop, std::array<std::string_view, 1>{"KDE"}))
        return PointerBackend::kKde;
    if (!session.display.empty() && reach.x_display && reach.x_display(session.display))
        return PointerBackend::kX11;
    return PointerBackend::kNone;
}

std::unique_ptr<PointerSettings> MakePointerSettings(PointerBackend backend,
                                                     const DesktopSession& session,
                                                     uint32_t vendor_id, uint32_t product_id) {
    // kNone leaves the switch and gets NullPointerSettings, as does any value the switch does not
    // list.
    switch (backend) {
    case PointerBackend::kGnome:
        return std::make_unique<GsettingsPointerSettings>();
    case PointerBackend::kKde:
        // Only the KDE backend takes the config home and the device ids, because it keeps
        // per-device groups.
        return std::make_unique<KdePointerSettings>(session.config_home, vendor_id, product_id);
    case PointerBackend::kX11:
        return std::make_unique<X11PointerSettings>(session.display);
    case PointerBackend::kNone:
        break;
    }
    return std::make_unique<NullPointerSettings>();
}

std::unique_ptr<PointerSettings> MakeDesktopPointerSettings(uint32_t vendor_id,
                                                            uint32_t product_id) {
    const DesktopSession session = DesktopSession::FromEnvironment();
    return MakePointerSettings(ChoosePointerBackend(session, RealDesktopReach()), session,
                               vendor_id, product_id);
}

const char* PointerBackendName(PointerBackend backend) {
    for (const BackendName& named : kBackendNames) {
        if (named.backend == backend)
            return named.name;
    }
    // A value missing from the table is named like kNone.
    return "none";
}

} // namespace mousecfg
