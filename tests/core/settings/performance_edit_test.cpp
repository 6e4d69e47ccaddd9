/*
 * Checks the performance-page edits on a ProfileRecord: how many DPI stages are in use and which
 * one is active, the DPI slider's limits per sensor, mapping a DPI back to a slider position, the
 * lift-off slider and switch, and range-checked stores. The stage helpers keep the active index
 * inside the stages in use. The slider helpers return nothing for a sensor they don't know.
 */
#include "model/dpi_text.h"
#include "model/profile_defaults.h"
#include "settings/performance_edit.h"

#include <gtest/gtest.h>

namespace mousecfg {
namespace {

TEST(StageCount, ActiveStageFollowsTheLastStageInUse) {
    struct Row {
        int active_before;
        int count;
        std::uint8_t stored_count;
        int active_after;
        bool moved;
    };
    // SetStageCount holds the count to 1..8 and returns true only when the active index had to
    // move. It moves only when the active index is past the last stage in use, and then to that
    // last stage: active 5 with 3 stages becomes 2, and a count of 0 is stored as 1 with index 0.
    const Row rows[] = {
        {5, 3, 3, 2, true},   // stage 6 active, item 2 chosen: stage 3
        {2, 8, 8, 2, false},  // more stages leave the active one
        {2, 3, 3, 2, false},  // the active stage is the last in use
        {7, 1, 1, 0, true},   // one stage
        {4, 0, 1, 0, true},   // held to 1..8
        {4, 12, 8, 4, false}, //
    };
    for (const Row& row : rows) {
        ProfileRecord profile = MakeDefaultRecord(3335);
        profile.dpi_stage_index = row.active_before;
        EXPECT_EQ(SetStageCount(profile, row.count), row.moved) << row.count;
        EXPECT_EQ(profile.dpi_stage_count, row.stored_count) << row.count;
        EXPECT_EQ(profile.dpi_stage_index, row.active_after) << row.count;
    }
}

// The readers clamp what is stored without writing it back: a count of 0 reads as 1 and 200 as 8.
// An index of 9 with one stage in use reads as 0, and so does -4.
TEST(StageCount, StoredNonsenseShowsInRange) {
    ProfileRecord profile = MakeDefaultRecord(3335);
    profile.dpi_stage_count = 0;
    profile.dpi_stage_index = 9;
    EXPECT_EQ(StagesInUse(profile), 1);
    EXPECT_EQ(ActiveStage(profile), 0);
    profile.dpi_stage_count = 200;
    profile.dpi_stage_index = -4;
    EXPECT_EQ(StagesInUse(profile), 8);
    EXPECT_EQ(ActiveStage(profile), 0);
}

// Only indexes 0..count-1 are accepted; a refusal leaves the stored index as it was.
TEST(ActiveStage, OnlyAStageInUse) {
    ProfileRecord profile = MakeDefaultRecord(3335);
    SetStageCount(profile, 4);
    EXPECT_TRUE(SetActiveStage(profile, 3));
    EXPECT_EQ(profile.dpi_stage_index, 3);
    for (const int stage : {4, -1, 8}) {
        const Status refused = SetActiveStage(profile, stage);
        EXPECT_FALSE(refused) << stage;
        EXPECT_EQ(profile.dpi_stage_index, 3);
    }
    // The message counts stages from one: index 5 is reported as "stage 6".
    EXPECT_EQ(SetActiveStage(profile, 5).error(), "stage 6 is not in use (4 stages are)");
}

// For this sensor the end texts are 40 times the slider ends: 16 gives "640" and 212 gives "8480".
TEST(StageSlider, LimitsPerSensor) {
    const auto limits = StageSliderLimits(3104);
    ASSERT_TRUE(limits);
    EXPECT_EQ(limits->minimum, 16);
    EXPECT_EQ(limits->maximum, 212);
    EXPECT_EQ(limits->left_text, "640");
    EXPECT_EQ(limits->right_text, "8480");
    EXPECT_FALSE(StageSliderLimits(-1));
}

TEST(NearestStageValue, NearestDpiWithinTheSliderTiesToTheLowerValue) {
    struct Row {
        std::int32_t sensor;
        std::int64_t dpi;
        std::optional<std::int32_t> value;
    };
    // Results stay within the slider: 50 and -5 give the first position, and 99999 gives 160.
    // Steps need not be even: 17000 lies 1100 from 15900 (position 159) and 2000 from 19000
    // (position 160), so 159 wins. On an exact tie the lower DPI wins: 1650 is as far from 1600 as
    // from 1700 and gives 16. Unknown sensors give no value.
    const Row rows[] = {
        {3335, 1600, 16},
        {3335, 1649, 16},
        {3335, 1650, 16}, // tie: 1600 and 1700
        {3335, 1651, 17},
        {3335, 19000, 160},
        {3335, 17000, 159}, // 15900 is nearer than 19000
        {3335, 50, 1},
        {3335, 99999, 160},
        {3335, -5, 1},
        {3104, 100, 16},
        {3104, 1000, 25},
        {205, 6450, 128}, // 6400 vs 6500: lower
        {205, 12800, 192},
        {3050, 1100, 4},
        {3050, 3200, 10},
        {3370, 10050, 200},
        {5050, 1000, std::nullopt},
        {-1, 1000, std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(NearestStageValue(row.sensor, row.dpi), row.value)
            << "sensor " << row.sensor << " dpi " << row.dpi;
    }
}

TEST(LiftOffSlider, RangeAndVisibilityFromTheDescription) {
    struct Row {
        std::int32_t supported, minimum, maximum;
        bool visible;
        ValueRange range;
    };
    // Visibility follows lift_off_supported alone, and a range is still returned when hidden. The
    // range is clamped to 0..7: -3..2 becomes 0..2 and 0..20 becomes 0..7. A maximum below the
    // minimum is raised to it, so 5..2 becomes 5..5.
    const Row rows[] = {
        {1, 0, 2, true, {0, 2}},  {0, 0, 2, false, {0, 2}}, {-1, 1, 5, true, {1, 5}},
        {1, 0, 20, true, {0, 7}}, {1, -3, 2, true, {0, 2}}, {1, 5, 2, true, {5, 5}},
    };
    for (const Row& row : rows) {
        DeviceDescription description;
        description.lift_off_supported = row.supported != 0;
        description.lift_off_min = row.minimum;
        description.lift_off_max = row.maximum;
        const LiftOffSlider slider = LiftOffSliderFor(description);
        EXPECT_EQ(slider.visible, row.visible) << row.supported;
        EXPECT_EQ(slider.range.minimum, row.range.minimum) << row.minimum << ".." << row.maximum;
        EXPECT_EQ(slider.range.maximum, row.range.maximum) << row.minimum << ".." << row.maximum;
    }
}

// Turning the switch off leaves the stored distance alone. Turning it on clamps the distance into
// the slider's range, so the default 16 becomes the maximum of 2.
TEST(LiftOffSwitch, TurningItOnHoldsTheDistanceToWhatTheSliderShows) {
    DeviceDescription description;
    description.lift_off_supported = true;
    description.lift_off_max = 2;
    ProfileRecord profile = MakeDefaultRecord(3335);
    ASSERT_EQ(profile.lift_off_distance, 16);
    SetLiftOffEnabled(profile, description, false);
    EXPECT_EQ(profile.lift_off_distance, 16);
    EXPECT_EQ(profile.lift_off_enable, 0);
    SetLiftOffEnabled(profile, description, true);
    EXPECT_EQ(profile.lift_off_distance, 2);
    EXPECT_EQ(profile.lift_off_enable, 1);
}

// kKeyResponseRange is 1..30, as the refusal message shows. An out-of-range value returns an error
// naming the field, the value and the range, and the stored value keeps 30.
TEST(SetInRange, StoresInsideAndRefusesOutside) {
    std::uint8_t key_response = 4;
    EXPECT_TRUE(SetInRange(key_response, kKeyResponseRange, 30, "key response"));
    EXPECT_EQ(key_response, 30);
    const Status refused = SetInRange(key_response, kKeyResponseRange, 300, "key response");
    EXPECT_EQ(refused.error(), "key response 300 is outside 1..30");
    EXPECT_EQ(key_response, 30);
}

} // namespace
} // namespace mousecfg
