/*
 * Builds the default contents of a profile record and converts colours between the stored and UI
 * layouts. BuildDefaultRecord runs BuildHeader, which sets the settings fields one by one and
 * takes stage values from the sensor catalogue through DefaultDpiValues. It then runs
 * BuildButtons, which zeroes and refills all 32 button entries using DefaultActionId.
 * MakeDefaultRecord applies this to a zeroed record, so fields neither step assigns stay zero
 * there, while a reused record keeps whatever it held.
 */
#include "model/profile_defaults.h"

#include "model/sensor_catalogue.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace mousecfg {
namespace {

// Office layer 0..15; the game layer differs only in slot 0 (25, send gun).
constexpr std::uint8_t kOfficeDefaults[kButtonsPerLayer] = {1, 2, 3, 4, 5, 7, 8,  0,
                                                            0, 0, 0, 0, 0, 0, 11, 12};
// Slot 16 is game-layer slot 0, the one slot where the game layer departs from kOfficeDefaults.
constexpr std::uint8_t kGameSlotZeroDefault = 25;

// Byte 202 of a fresh record: 1, 2, 3, 4, 5, 7, 8 in entries 20..26, else 0.
constexpr int kFirstNumberedEntry = 20;
// Entry k gets kEntryNumbers[k - 20]: entry 20 takes 1, entry 26 takes 8, and entry 27 falls past
// the seven values and keeps 0.
constexpr std::uint8_t kEntryNumbers[] = {1, 2, 3, 4, 5, 7, 8};

constexpr std::uint8_t kCycleEnableDefaults[kCycleColorCount] = {1, 1, 1, 1, 1, 1, 1, 0};

constexpr std::uint32_t kRed = 0x0000FF;

void BuildHeader(ProfileRecord& record, std::int32_t sensor_id) {
    record.pointer_speed = 6;
    record.scroll_lines = 3;
    record.double_click_speed = 5;
    record.enhance_pointer = 0;
    record.scroll_one_page = 0;
    record.reserved_120 = 10;
    record.reserved_124 = 10;
    record.report_rate_index = 2;
    record.dpi_stage_index = 0;
    const auto stage_values = DefaultDpiValues(sensor_id);
    for (int i = 0; i < kDpiStageCount; ++i) {
        // When the sensor has no default stages, dpi_value and dpi_value_y are left as they were,
        // which is zero in a record from MakeDefaultRecord.
        if (stage_values) {
            record.dpi_value[i] = (*stage_values)[i];
            record.dpi_value_y[i] = (*stage_values)[i];
        }
        record.dpi_stage_enable[i] = 1;
        record.dpi_color[i] = kDefaultColors[i];
        record.cycle_color[i] = kDefaultColors[i];
        // The cycle arrays share this loop, which relies on kCycleColorCount matching
        // kDpiStageCount (both 8).
        record.cycle_color_enable[i] = kCycleEnableDefaults[i];
    }
    record.light_mode = 4;
    record.color_mode = 1;
    record.light_color = kRed;
    record.light_brightness = 255;
    record.light_speed = 3;
    record.light_length = 2;
    record.lift_off_distance = 16;
    record.key_response_ms = 4;
    record.dpi_stage_count = 8;
    std::fill(std::begin(record.reserved_314), std::end(record.reserved_314), 0);
    record.button_mode = 0;
}

void BuildButtons(ProfileRecord& record) {
    // Zeroing first clears the assigned names, copied macro actions and gun steps, so no entry
    // keeps anything from an earlier build.
    std::fill(std::begin(record.buttons), std::end(record.buttons), ButtonEntry{});
    for (int k = 0; k < kButtonCount; ++k) {
        ButtonEntry& entry = record.buttons[k];
        entry.button_index = static_cast<std::uint8_t>(k);
        entry.action_id = DefaultActionId(k);
        const int numbered = k - kFirstNumberedEntry;
        if (numbered >= 0 && numbered < static_cast<int>(std::size(kEntryNumbers))) {
            entry.reserved_202 = kEntryNumbers[numbered];
        }
        entry.gun_index = -1;
        entry.macro_index = -1;
        entry.assign_color = kRed;
        entry.fire_click_times = 0;
        entry.fire_click_delay = 2;
    }
}

} // namespace

std::uint8_t DefaultActionId(int slot) {
    if (slot < 0 || slot >= kButtonCount) {
        return 0;
    }
    if (slot == kButtonsPerLayer) {
        return kGameSlotZeroDefault;
    }
    // Both layers index the same table: slot 17 gives kOfficeDefaults[1] = 2, and slot 30 gives
    // kOfficeDefaults[14] = 11.
    return kOfficeDefaults[slot % kButtonsPerLayer];
}

std::optional<std::span<const std::int32_t, kDpiStageCount>>
DefaultDpiValues(std::int32_t sensor_id) {
    const SensorRow* sensor = FindSensor(sensor_id);
    if (!sensor || !sensor->default_stages) {
        return std::nullopt;
    }
    // The span points into the catalogue row rather than copying its values.
    return std::span<const std::int32_t, kDpiStageCount>(*sensor->default_stages);
}

void BuildDefaultRecord(ProfileRecord& record, std::int32_t sensor_id) {
    BuildHeader(record, sensor_id);
    BuildButtons(record);
}

ProfileRecord MakeDefaultRecord(std::int32_t sensor_id) {
    ProfileRecord record{};
    BuildDefaultRecord(record, sensor_id);
    return record;
}

std::uint32_t StoredColorToUi(std::uint32_t stored) {
    const std::uint32_t red = stored & 0xFF;
    const std::uint32_t green = (stored >> 8) & 0xFF;
    const std::uint32_t blue = (stored >> 16) & 0xFF;
    // Red and blue swap places and alpha is forced: stored 0x0080FF gives red 0xFF, green 0x80,
    // blue 0, and UI 0xFFFF8000.
    return 0xFF000000u | red << 16 | green << 8 | blue;
}

std::uint32_t UiColorToStored(std::uint32_t ui) {
    const std::uint32_t red = (ui >> 16) & 0xFF;
    const std::uint32_t green = (ui >> 8) & 0xFF;
    const std::uint32_t blue = ui & 0xFF;
    // The alpha byte is dropped, so UI 0xFFFF8000 returns to 0x0080FF, and the top byte of a
    // stored colour comes out zero.
    return blue << 16 | green << 8 | red;
}

} // namespace mousecfg
