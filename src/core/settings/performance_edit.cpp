/*
 * Keeps the performance page's stage, report-rate and lift-off values within what the page can
 * show. The readers clamp profile fields without writing them back. The setters write the profile
 * and keep dpi_stage_index among the stages in use. The sensor functions read FindSensor's row for
 * the slider limits and the slider-to-DPI mapping.
 */
#include "settings/performance_edit.h"

#include "model/report_rate.h"

#include <cstdlib>

namespace mousecfg {

int StagesInUse(const ProfileRecord& profile) {
    return kStageCountRange.Clamp(profile.dpi_stage_count);
}

int ActiveStage(const ProfileRecord& profile) {
    // ActiveStage is held by StagesInUse, so with three stages in use an index of 5 shows as stage
    // 2.
    return ValueRange{0, StagesInUse(profile) - 1}.Clamp(profile.dpi_stage_index);
}

int ShownReportRate(const ProfileRecord& profile) {
    const std::int32_t index = profile.report_rate_index;
    return kReportRateIndexRange.Contains(index) ? index : kReportRateFallbackIndex;
}

bool SetStageCount(ProfileRecord& profile, int count) {
    const int in_use = kStageCountRange.Clamp(count);
    profile.dpi_stage_count = static_cast<std::uint8_t>(in_use);
    // With the count set to 2 and the index at 4, the index becomes 1 and true is returned.
    if (profile.dpi_stage_index <= in_use - 1) {
        return false;
    }
    profile.dpi_stage_index = in_use - 1;
    return true;
}

Status SetActiveStage(ProfileRecord& profile, int stage) {
    const int in_use = StagesInUse(profile);
    if (stage < 0 || stage >= in_use) {
        // The message counts stages from 1: stage 3 with two in use reads "stage 4 is not in use
        // (2 stages are)".
        return Error{"stage " + std::to_string(stage + 1) + " is not in use (" +
                     std::to_string(in_use) + " stages are)"};
    }
    profile.dpi_stage_index = stage;
    return {};
}

std::optional<DpiSliderLimits> StageSliderLimits(std::int32_t sensor_id) {
    const SensorRow* sensor = FindSensor(sensor_id);
    if (!sensor) {
        return std::nullopt;
    }
    return sensor->slider;
}

bool StagesShowDpi(std::int32_t sensor_id) {
    const SensorRow* sensor = FindSensor(sensor_id);
    return sensor && sensor->dpi;
}

std::optional<std::int32_t> NearestStageValue(std::int32_t sensor_id, std::int64_t dpi) {
    // StagesShowDpi has already checked that the sensor exists and has a dpi mapping, so the
    // lookup below is not null-checked.
    if (!StagesShowDpi(sensor_id)) {
        return std::nullopt;
    }
    const SensorRow* sensor = FindSensor(sensor_id);
    std::int32_t best = sensor->slider.minimum;
    std::int64_t best_distance = std::llabs(sensor->dpi(best) - dpi);
    // The scan is linear over the whole slider, and the strict "<" keeps the lower value on a tie.
    for (std::int32_t v = best + 1; v <= sensor->slider.maximum; ++v) {
        const std::int64_t distance = std::llabs(sensor->dpi(v) - dpi);
        if (distance < best_distance) {
            best = v;
            best_distance = distance;
        }
    }
    return best;
}

LiftOffSlider LiftOffSliderFor(const DeviceDescription& description) {
    const ValueRange codes{0, static_cast<std::int32_t>(kLiftOffCodeCount) - 1};
    const std::int32_t minimum = codes.Clamp(description.lift_off_min);
    // The maximum is held between the minimum and the last code, so a minimum of 5 with a maximum
    // of 2 gives the one position 5..5.
    const std::int32_t maximum = ValueRange{minimum, codes.maximum}.Clamp(description.lift_off_max);
    return {description.lift_off_supported, {minimum, maximum}};
}

void SetLiftOffEnabled(ProfileRecord& profile, const DeviceDescription& description, bool on) {
    profile.lift_off_enable = on ? 1 : 0;
    const LiftOffSlider slider = LiftOffSliderFor(description);
    // The distance is clamped only when switching on with a visible slider; switching off leaves
    // it untouched.
    if (on && slider.visible) {
        profile.lift_off_distance = slider.range.Clamp(profile.lift_off_distance);
    }
}

} // namespace mousecfg
