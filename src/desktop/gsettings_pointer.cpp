/*
 * Implements the GNOME pointer backend over GSettings, through the GIO table. Each setter hands a
 * lambda to WriteMouseSettings. That function checks for GIO and the mouse schema, opens the
 * schema's settings, runs the lambda, syncs, and releases the object. GnomeMouseSchemaInstalled is
 * also the probe the backend choice uses.
 */
#include "desktop/gsettings_pointer.h"

#include "desktop/gio_library.h"
#include "device/pointer_units.h"

#include <functional>
#include <string>

namespace mousecfg {
namespace {

constexpr char kSpeedKey[] = "speed";
constexpr char kProfileKey[] = "accel-profile";
constexpr char kDoubleClickKey[] = "double-click";

// Runs WRITE on the mouse schema's settings and waits until the backend has
// them (a short-lived program would otherwise end before they are stored).
Status WriteMouseSettings(const std::function<bool(const GioLibrary&, GSettings*)>& write) {
    const GioLibrary* gio = GioLibrary::Get();
    // The schema check has to come before g_settings_new, and a missing GIO gives the same error.
    if (!gio || !GnomeMouseSchemaInstalled())
        return Error{std::string("the GSettings schema ") + kGnomeMouseSchema +
                     " is not installed"};
    GSettings* settings = gio->g_settings_new(kGnomeMouseSchema);
    const bool written = write(*gio, settings);
    // The sync runs even after a refusal, so keys already set are still flushed. For example, in
    // SetMotion the speed is flushed when the profile was refused.
    gio->g_settings_sync();
    gio->g_object_unref(settings);
    if (!written)
        return Error{std::string("GSettings refused a value of ") + kGnomeMouseSchema};
    return {};
}

} // namespace

bool GnomeMouseSchemaInstalled() {
    const GioLibrary* gio = GioLibrary::Get();
    if (!gio)
        return false;
    GSettingsSchemaSource* source = gio->g_settings_schema_source_get_default();
    if (!source)
        return false;
    // TRUE makes the lookup search parent sources too. The schema reference is dropped at once,
    // because only its presence matters.
    GSettingsSchema* schema = gio->g_settings_schema_source_lookup(source, kGnomeMouseSchema, TRUE);
    if (!schema)
        return false;
    gio->g_settings_schema_unref(schema);
    return true;
}

PointerHost GsettingsPointerSettings::Host() const {
    // Wheel lines are left out of the flags, matching the error from SetWheelScrollLines.
    return {kPointerDoubleClick | kPointerMotion, "GNOME"};
}

Status GsettingsPointerSettings::SetDoubleClickTime(int milliseconds) {
    return WriteMouseSettings([&](const GioLibrary& gio, GSettings* settings) {
        return gio.g_settings_set_int(settings, kDoubleClickKey,
                                      DesktopDoubleClickMs(milliseconds)) != FALSE;
    });
}

Status GsettingsPointerSettings::SetMotion(const PointerAcceleration& acceleration, int speed) {
    return WriteMouseSettings([&](const GioLibrary& gio, GSettings* settings) {
        // Enhanced acceleration maps to "adaptive", anything else to "flat". Because of &&, the
        // profile is not written when the speed was refused.
        const char* profile = AccelerationEnhanced(acceleration) ? "adaptive" : "flat";
        return gio.g_settings_set_double(settings, kSpeedKey, NormalizedPointerSpeed(speed)) &&
               gio.g_settings_set_string(settings, kProfileKey, profile);
    });
}

Status GsettingsPointerSettings::SetWheelScrollLines(int) {
    return Error{"GNOME has no wheel lines"};
}

} // namespace mousecfg
