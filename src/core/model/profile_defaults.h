#pragma once
// What a freshly built profile holds: the per-slot default actions, the colour
// table and the per-sensor DPI stage values.

#include "model/profile_record.h"

#include <cstdint>
#include <optional>
#include <span>

namespace mousecfg {

// Stored colours 0x00BBGGRR: red, green, blue, yellow, magenta, cyan, orange, white.
inline constexpr std::uint32_t kDefaultColors[kDpiStageCount] = {
    0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x0080FF, 0xFFFFFF};

// The action a button slot (0..31) starts with and falls back to when its macro
// or gun is withdrawn. Slots outside 0..31 give 0 (button off).
std::uint8_t DefaultActionId(int slot);

// The default stage values for a sensor, or nullopt for sensors whose stages
// start at zero.
std::optional<std::span<const std::int32_t, kDpiStageCount>>
DefaultDpiValues(std::int32_t sensor_id);

// Fills `record` with the defaults for `sensor_id`, leaving `profile_name` as it
// is. Everything from the button entries on is cleared first; the header
// fields are set one by one, so build into a zeroed record for a clean one.
void BuildDefaultRecord(ProfileRecord& record, std::int32_t sensor_id);

// A zeroed record built with the defaults for `sensor_id` (empty name).
ProfileRecord MakeDefaultRecord(std::int32_t sensor_id);

// Stored colour 0x00BBGGRR <-> the UI's 0xAARRGGBB (alpha forced to FF / dropped).
std::uint32_t StoredColorToUi(std::uint32_t stored);
std::uint32_t UiColorToStored(std::uint32_t ui);

} // namespace mousecfg
