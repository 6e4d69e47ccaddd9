/*
 * Checks the sensor catalogue against fixed sets of sensor ids. Every row must appear once, and
 * each optional part must be present exactly for the sensors listed for it. The slider limits,
 * their texts and the default stages must agree with one another, and FindSensor must return null
 * for ids outside the set. The report-rate table is checked here too: it maps an index to a
 * polling interval in milliseconds and a rate in hertz, and maps those back to an index.
 */
#include "model/dpi_text.h"
#include "model/report_rate.h"
#include "model/sensor_catalogue.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace mousecfg {
namespace {

// The sensors each rule is known for, as the firmware family documents them.
const std::set<std::int32_t> kAllSensors = {36,   37,   38,   60,   205,  3050, 3104, 3212, 3311,
                                            3315, 3325, 3327, 3330, 3333, 3335, 3370, 5050, 6400};
const std::set<std::int32_t> kWithoutDpiText = {5050};
const std::set<std::int32_t> kWithDefaultStages = {205,  3050, 3104, 3212, 3311, 3315,
                                                   3325, 3327, 3330, 3333, 3335, 6400};
const std::set<std::int32_t> kStageEnable = {36, 3050, 3325, 3327, 5050};
const std::set<std::int32_t> kWithMask = {205, 3311, 3315, 3335, 3370};

TEST(SensorCatalogue, HoldsExactlyTheKnownSensors) {
    std::set<std::int32_t> ids;
    for (const SensorRow& row : SensorCatalogue()) {
        // insert returns false for an id already seen, so a duplicate row fails here.
        EXPECT_TRUE(ids.insert(row.sensor_id).second) << "twice: " << row.sensor_id;
    }
    EXPECT_EQ(ids, kAllSensors);
    EXPECT_EQ(FindSensor(-1), nullptr);
    EXPECT_EQ(FindSensor(9999), nullptr);
}

TEST(SensorCatalogue, EveryRowIsComplete) {
    for (const std::int32_t id : kAllSensors) {
        SCOPED_TRACE("sensor " + std::to_string(id));
        const SensorRow* row = FindSensor(id);
        ASSERT_NE(row, nullptr);
        EXPECT_NE(row->code, nullptr);
        // Each check compares whether an optional part is present with membership in the matching
        // set, so a row that gains or loses a part fails either way.
        EXPECT_EQ(row->dpi == nullptr, kWithoutDpiText.contains(id));
        EXPECT_EQ(row->default_stages != nullptr, kWithDefaultStages.contains(id));
        EXPECT_EQ(row->stage_enable, kStageEnable.contains(id));
        EXPECT_EQ(row->high_res_threshold.has_value(), kWithMask.contains(id));
        const DpiSliderLimits& slider = row->slider;
        // The slider must run from at least 1 to a strictly larger maximum.
        EXPECT_GE(slider.minimum, 1);
        EXPECT_GT(slider.maximum, slider.minimum);
        EXPECT_FALSE(slider.left_text.empty());
        EXPECT_FALSE(slider.right_text.empty());
    }
}

// The limit texts are the DPI of the slider's ends, and a new profile's
// stages lie inside the slider's range.
TEST(SensorCatalogue, SliderTextsAndDefaultsAgreeWithTheRules) {
    for (const SensorRow& row : SensorCatalogue()) {
        SCOPED_TRACE("sensor " + std::to_string(row.sensor_id));
        if (row.dpi) {
            // Only rows with a dpi entry are checked; 5050 has none.
            EXPECT_EQ(row.slider.left_text, DpiText(row.sensor_id, row.slider.minimum));
            EXPECT_EQ(row.slider.right_text, DpiText(row.sensor_id, row.slider.maximum));
        }
        if (row.default_stages) {
            for (const std::int32_t value : *row.default_stages) {
                EXPECT_GE(value, row.slider.minimum);
                EXPECT_LE(value, row.slider.maximum);
            }
        }
    }
}

TEST(ReportRate, OneTableForIndexIntervalAndRate) {
    struct Row {
        std::int32_t index;
        std::uint8_t interval;
        std::int32_t hertz;
    };
    // Interval times rate is 1000 in every row, for example 8 ms and 125 Hz; indices -1 and 4 lie
    // outside 0 to 3 and give the values of index 2, 2 ms and 500 Hz.
    const Row rows[] = {{0, 8, 125},  {1, 4, 250},  {2, 2, 500},
                        {3, 1, 1000}, {-1, 2, 500}, {4, 2, 500}};
    for (const Row& row : rows) {
        EXPECT_EQ(ReportRateOf(row.index).interval_ms, row.interval) << row.index;
        EXPECT_EQ(ReportRateOf(row.index).hertz, row.hertz) << row.index;
    }
    EXPECT_EQ(ReportRateIndexOfHertz(1000), 3);
    // Only rates and intervals found in the table map back to an index; 300 Hz and 3 ms give
    // nullopt.
    EXPECT_EQ(ReportRateIndexOfHertz(300), std::nullopt);
    EXPECT_EQ(ReportRateIndexOfInterval(8), 0);
    EXPECT_EQ(ReportRateIndexOfInterval(3), std::nullopt);
}

} // namespace
} // namespace mousecfg
