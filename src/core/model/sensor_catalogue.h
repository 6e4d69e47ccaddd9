#pragma once
// Everything that depends on the sensor model, one row per sensor id: what a
// stage value means as DPI, the stages a new profile starts with, the code
// byte the mouse expects for a stage, and the range the DPI sliders offer.
// The DPI text, the default profile, the DPI stage download and the
// performance page all read this one table.

#include "model/profile_record.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace mousecfg {

using StageValues = std::array<std::int32_t, kDpiStageCount>;

// The DPI sliders' range in stage units and the texts at their two ends.
struct DpiSliderLimits {
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    std::string_view left_text;
    std::string_view right_text;
};

struct SensorRow {
    std::int32_t sensor_id = 0;
    // DPI of a stage value; null for a sensor whose stages show no DPI.
    std::int64_t (*dpi)(std::int32_t value) = nullptr;
    // The stages of a freshly built profile; null: they start at zero.
    const StageValues* default_stages = nullptr;
    // The code byte of a stage value, without the stage-enable rule.
    std::uint8_t (*code)(std::int32_t value) = nullptr;
    // A disabled stage repeats the previous code with bit 7 set.
    bool stage_enable = false;
    // Stages above it go into the high-resolution mask (0x07); none for the
    // sensors whose codes carry their own range flag.
    std::optional<std::int32_t> high_res_threshold;
    DpiSliderLimits slider;
};

// Every sensor the program knows, ordered by id.
std::span<const SensorRow> SensorCatalogue();
// The row of SENSOR_ID; null for a sensor the program does not know.
const SensorRow* FindSensor(std::int32_t sensor_id);

} // namespace mousecfg
