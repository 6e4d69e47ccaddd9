// The session-bus side of KdePointerSettings: the signals the desktop's own
// configuration writes send, so that what we wrote is read again without a
// new login.

#include "common/trace.h"
#include "desktop/gio_library.h"
#include "desktop/kde_pointer.h"

#include <cstdlib>
#include <filesystem>

namespace mousecfg {
namespace {

// KGlobalSettings::notifyChange(SettingsChanged, SETTINGS_MOUSE).
constexpr gint32 kSettingsChanged = 3;
constexpr gint32 kSettingsMouse = 0;
// Nested group names travel joined by this character.
constexpr char kGroupSeparator = '\x1d';

// Only a bus that is already there: never start one for a signal.
bool SessionBusRunning() {
    // A non-empty bus address in the environment counts as a running bus. Otherwise the "bus"
    // entry must exist in XDG_RUNTIME_DIR.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    // A failing exists call sets error and returns false, which counts as no bus.
    return runtime && *runtime &&
           std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

// Example: "Libinput][1][2][Name" gets the separator in place of each "]["; the search resumes at
// the same index because the string shrank by one.
std::string NotifyGroupName(std::string group) {
    // "Libinput][1][2][Name" -> "Libinput<sep>1<sep>2<sep>Name"
    for (size_t at = group.find("]["); at != std::string::npos; at = group.find("][", at)) {
        group.replace(at, 2, 1, kGroupSeparator);
    }
    return group;
}

// Builds the single (a{saay}) argument: one entry per changed group, mapping the group name to its
// keys as byte strings.
GVariant* ConfigChangedArguments(const GioLibrary& gio, const KdeFileChange& change) {
    GVariantBuilder groups;
    gio.g_variant_builder_init(&groups, gio.g_variant_type_checked_("a{saay}"));
    for (const auto& [group, keys] : change.groups) {
        GVariantBuilder names;
        gio.g_variant_builder_init(&names, gio.g_variant_type_checked_("aay"));
        for (const std::string& key : keys)
            gio.g_variant_builder_add(&names, "@ay", gio.g_variant_new_bytestring(key.c_str()));
        gio.g_variant_builder_add(&groups, "{saay}", NotifyGroupName(group).c_str(), &names);
    }
    return gio.g_variant_new("(a{saay})", &groups);
}

} // namespace

void AnnounceKdeChange(const KdeFileChange& change) {
    // The bus is checked before GIO is loaded, so without a bus GIO is never opened. Each failure
    // below only traces, because the file has already been saved.
    if (!SessionBusRunning()) {
        DebugTrace("pointer settings: no session bus; %s is read at the next login\r\n",
                   change.file.c_str());
        return;
    }
    const GioLibrary* gio = GioLibrary::Get();
    if (!gio) {
        DebugTrace("pointer settings: no GIO; %s is read at the next login\r\n",
                   change.file.c_str());
        return;
    }
    GError* error = nullptr;
    GDBusConnection* bus = gio->g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        DebugTrace("pointer settings: session bus: %s\r\n", error ? error->message : "?");
        gio->g_clear_error(&error);
        return;
    }
    // The object path is the file name under the root, for example "/kdeglobals".
    const std::string path = "/" + change.file;
    gio->g_dbus_connection_emit_signal(bus, nullptr, path.c_str(), "org.kde.kconfig.notify",
                                       "ConfigChanged", ConfigChangedArguments(*gio, change),
                                       nullptr);
    // This second signal carries the same fixed arguments whichever file changed.
    gio->g_dbus_connection_emit_signal(
        bus, nullptr, "/KGlobalSettings", "org.kde.KGlobalSettings", "notifyChange",
        gio->g_variant_new("(ii)", kSettingsChanged, kSettingsMouse), nullptr);
    // Flushing before the unref sends both signals before the connection is released.
    gio->g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    gio->g_object_unref(bus);
}

} // namespace mousecfg
