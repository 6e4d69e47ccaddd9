/*
 * Binds the GioLibrary table of function pointers from GIO's shared library. kForEachFunction
 * pairs each exported symbol name with the field that receives its address, and BindSystemLibrary
 * walks that list. Get keeps the outcome in a function-local static, so binding is attempted once
 * per process.
 */
#include "desktop/gio_library.h"

#include "desktop/system_library.h"

namespace mousecfg {
namespace {

// The visitor gets each name with a reference to its field, so one list both names and fills the
// table. Each GioLibrary field needs a line here.
constexpr auto kForEachFunction = [](GioLibrary& f, auto&& visit) {
    visit("g_settings_schema_source_get_default", f.g_settings_schema_source_get_default);
    visit("g_settings_schema_source_lookup", f.g_settings_schema_source_lookup);
    visit("g_settings_schema_unref", f.g_settings_schema_unref);
    visit("g_settings_new", f.g_settings_new);
    visit("g_settings_set_int", f.g_settings_set_int);
    visit("g_settings_set_double", f.g_settings_set_double);
    visit("g_settings_set_string", f.g_settings_set_string);
    visit("g_settings_sync", f.g_settings_sync);
    visit("g_object_unref", f.g_object_unref);
    visit("g_bus_get_sync", f.g_bus_get_sync);
    visit("g_dbus_connection_emit_signal", f.g_dbus_connection_emit_signal);
    visit("g_dbus_connection_flush_sync", f.g_dbus_connection_flush_sync);
    visit("g_clear_error", f.g_clear_error);
    visit("g_variant_type_checked_", f.g_variant_type_checked_);
    visit("g_variant_builder_init", f.g_variant_builder_init);
    visit("g_variant_builder_add", f.g_variant_builder_add);
    visit("g_variant_new", f.g_variant_new);
    visit("g_variant_new_bytestring", f.g_variant_new_bytestring);
};

} // namespace

const GioLibrary* GioLibrary::Get() {
    // The static is initialised once, and thread-safely. A failed bind stays empty, so Get returns
    // null for the rest of the run without retrying.
    static const std::optional<GioLibrary> bound =
        BindSystemLibrary<GioLibrary>("libgio-2.0.so.0", kForEachFunction);
    return bound ? &*bound : nullptr;
}

} // namespace mousecfg
