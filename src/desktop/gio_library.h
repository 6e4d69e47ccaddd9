#pragma once
// The GIO functions the desktop side calls (GSettings, the session bus and
// the GLib values they take), opened on first use (see system_library.h).

#include <gio/gio.h>

namespace mousecfg {

struct GioLibrary {
    decltype(&::g_settings_schema_source_get_default) g_settings_schema_source_get_default;
    decltype(&::g_settings_schema_source_lookup) g_settings_schema_source_lookup;
    decltype(&::g_settings_schema_unref) g_settings_schema_unref;
    decltype(&::g_settings_new) g_settings_new;
    decltype(&::g_settings_set_int) g_settings_set_int;
    decltype(&::g_settings_set_double) g_settings_set_double;
    decltype(&::g_settings_set_string) g_settings_set_string;
    decltype(&::g_settings_sync) g_settings_sync;
    decltype(&::g_object_unref) g_object_unref;
    decltype(&::g_bus_get_sync) g_bus_get_sync;
    decltype(&::g_dbus_connection_emit_signal) g_dbus_connection_emit_signal;
    decltype(&::g_dbus_connection_flush_sync) g_dbus_connection_flush_sync;
    decltype(&::g_clear_error) g_clear_error;
    decltype(&::g_variant_type_checked_) g_variant_type_checked_;
    decltype(&::g_variant_builder_init) g_variant_builder_init;
    decltype(&::g_variant_builder_add) g_variant_builder_add;
    decltype(&::g_variant_new) g_variant_new;
    decltype(&::g_variant_new_bytestring) g_variant_new_bytestring;

    // The bound table, or null when GIO is absent.
    static const GioLibrary* Get();
};

} // namespace mousecfg
