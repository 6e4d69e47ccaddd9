#pragma once
// The performance page's rules (also `mousectl set stages|stage|rate|lift-off|
// key-response|pointer`): DPI stages in use and the active one, the DPI
// sliders per sensor, the lift-off slider from the device description, and
// the ranges of the pointer and key response sliders.

#include "common/result.h"
#include "config/device_description.h"
#include "model/profile_record.h"
#include "model/sensor_catalogue.h"
#include "settings/value_range.h"

#include <cstdint>
#include <optional>

namespace mousecfg {

// Pointer speed positions 1..11 map to the host's 1..20 when applied; the
// double-click position v gives 900 - 70 v ms, so 0..12 stays above zero.
inline constexpr ValueRange kPointerSpeedRange{1, 11};
inline constexpr ValueRange kScrollLinesRange{1, 20};
inline constexpr ValueRange kDoubleClickRange{0, 12};
// Button debounce in ms, sent as one byte.
inline constexpr ValueRange kKeyResponseRange{1, 30};
inline constexpr ValueRange kStageCountRange{1, kDpiStageCount};
inline constexpr ValueRange kReportRateIndexRange{0, 3};

// How many stage rows show: dpi_stage_count held to 1..8.
int StagesInUse(const ProfileRecord& profile);
// The active stage shown selected: dpi_stage_index held to the stages in use.
int ActiveStage(const ProfileRecord& profile);

// The report rate option shown: report_rate_index, or the option the mouse
// is sent for an index outside 0..3.
int ShownReportRate(const ProfileRecord& profile);

// dpi_stage_count = COUNT (held to 1..8); an active stage beyond the last one
// in use becomes the last one. Returns whether the active stage moved.
bool SetStageCount(ProfileRecord& profile, int count);
// dpi_stage_index = STAGE (from 0); refused for a stage not in use.
Status SetActiveStage(ProfileRecord& profile, int stage);

// The DPI sliders of SENSOR_ID; nullopt for a sensor the program does not
// know (the page then keeps the skin's limits).
std::optional<DpiSliderLimits> StageSliderLimits(std::int32_t sensor_id);
// Whether the stages of SENSOR_ID show a DPI (and a DPI can be typed).
bool StagesShowDpi(std::int32_t sensor_id);
// The slider value of SENSOR_ID whose DPI is nearest to DPI (ties go to the
// lower value); nullopt when the sensor shows no DPI.
std::optional<std::int32_t> NearestStageValue(std::int32_t sensor_id, std::int64_t dpi);

// The lift-off area: shown when the mouse has the setting; the slider runs
// over Distance_Min..Distance_Max held to the eight codes there are (0..7),
// an upside-down pair read as the one position Distance_Min.
struct LiftOffSlider {
    bool visible = false;
    ValueRange range{0, 0};
};
LiftOffSlider LiftOffSliderFor(const DeviceDescription& description);
// lift_off_enable = ON. Switching it on also holds lift_off_distance into the
// slider's range, so the mouse gets the distance the slider shows (a new
// profile's 16 would otherwise be sent as code 0).
void SetLiftOffEnabled(ProfileRecord& profile, const DeviceDescription& description, bool on);

} // namespace mousecfg
