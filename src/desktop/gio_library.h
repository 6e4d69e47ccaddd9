#pragma once
// The GIO functions the desktop side calls (GSettings, the session bus and
// the GLib values they take), opened on first use (see system_library.h).

#include "desktop/system_library.h"

#include <gio/gio.h>

#define MOUSECFG_GIO_FUNCTIONS(F)                                                                  \
    F(g_settings_schema_source_get_default)                                                        \
    F(g_settings_schema_source_lookup)                                                             \
    F(g_settings_schema_unref)                                                                     \
    F(g_settings_new)                                                                              \
    F(g_settings_set_int)                                                                          \
    F(g_settings_set_double)                                                                       \
    F(g_settings_set_string)                                                                       \
    F(g_settings_sync)                                                                             \
    F(g_object_unref)                                                                              \
    F(g_bus_get_sync)                                                                              \
    F(g_dbus_connection_emit_signal)                                                               \
    F(g_dbus_connection_flush_sync)                                                                \
    F(g_clear_error)                                                                               \
    F(g_variant_type_checked_)                                                                     \
    F(g_variant_builder_init)                                                                      \
    F(g_variant_builder_add)                                                                       \
    F(g_variant_new)                                                                               \
    F(g_variant_new_bytestring)

namespace mousecfg {
MOUSECFG_SYSTEM_LIBRARY(GioLibrary, "libgio-2.0.so.0", MOUSECFG_GIO_FUNCTIONS)
} // namespace mousecfg
