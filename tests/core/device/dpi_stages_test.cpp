/*
 * Checks the sensor-specific DPI rules against fixed tables: `DpiStageCode` for one value,
 * `EncodeDpiStages` for the eight stages of a whole record, and the high-resolution threshold and
 * mask. Each table row is checked on its own, and a failure message names the sensor and value (or
 * sensor) of the row that broke.
 */
#include "device/dpi_stages.h"
#include "profile_fixture.h"

#include <gtest/gtest.h>

namespace mousecfg {
namespace {

// One expected result: `DpiStageCode(sensor, value)` must return `code`.
struct CodeCase {
    int32_t sensor;
    int32_t value;
    uint8_t code;
};

// Both sides of every sensor's range switch, the step tables' odd entries,
// and values outside what the performance page allows.
// clang-format off
constexpr CodeCase kCodeCases[] = {
    {36, 41, 0x28},   {36, 42, 0x54},   {37, 60, 0x3B},   {37, 61, 0x5D},
    {37, 0, 0xFF},    {38, 80, 0x4F},   {38, 81, 0xA7},   {60, 120, 0x77},
    {60, 121, 0xBB},  {205, 128, 0x80}, {205, 129, 0x41}, {3050, 8, 8},
    {3050, 9, 0x45},  {3050, 12, 0x48}, {3050, 13, 6},    {3050, 0, 6},
    {3050, 18, 6},    {3104, 106, 0x6A}, {3104, 107, 0xB5}, {3212, 63, 0x3F},
    {3212, 64, 0x60}, {3212, 126, 0x7F}, {3212, 127, 0xEA}, {3311, 120, 0x8F},
    {3311, 121, 0x47}, {3311, 241, 0x8F}, {3311, 5000, 0x8F}, {3311, -3, 0},
    {3315, 1, 0},     {3315, 200, 238}, {3315, 201, 118}, {3315, 260, 188},
    {3315, 261, 188}, {3315, 0, 0},     {3325, 50, 0x31}, {3325, 51, 0x58},
    {3327, 62, 0x3E}, {3327, 63, 0x5F}, {3330, 1, 0},     {3330, 10, 9},
    {3333, 80, 0x50}, {3333, 81, 0xA8}, {3335, 160, 189}, {3335, 161, 0x5F},
    {3335, 321, 189}, {3335, 400, 189}, {3335, 0, 0},     {3370, 200, 0xC7},
    {3370, 201, 0x64}, {3370, 1, 0},    {3370, 0, 0},     {3370, -5, 0},
    {5050, 10, 10},   {5050, 11, 1},    {5050, 12, 0x46}, {5050, 17, 0x4B},
    {5050, 18, 6},    {6400, 124, 0x7A}, {6400, 125, 0xBC}, {-1, 50, 0},
    {9999, 50, 0},
};
// clang-format on

TEST(DpiStageCode, EverySensorRule) {
    // Every row runs even after a mismatch, since `EXPECT_EQ` does not stop the loop.
    for (const CodeCase& c : kCodeCases) {
        EXPECT_EQ(DpiStageCode(c.sensor, c.value), c.code)
            << "sensor " << c.sensor << " value " << c.value;
    }
}

// One record's stage-enable flags and DPI values, and the eight codes `EncodeDpiStages` must
// produce from them.
struct EnableCase {
    int32_t sensor;
    std::array<uint8_t, 8> enable;
    std::array<int32_t, 8> values;
    DpiStageCodes codes;
};

// For 3325, stage 0 gives 0x5D, and the two disabled stages after it give 0x5D | 0x80 = 0xDD. For
// 3050, a disabled first stage with no earlier code gives 0x80. Sensor -1 expects all-zero codes.
const EnableCase kEnableCases[] = {
    // A run of disabled stages repeats the last code with bit 7.
    {3325,
     {1, 0, 0, 1, 1, 1, 1, 1},
     {60, 10, 10, 20, 1, 1, 1, 1},
     {0x5D, 0xDD, 0xDD, 0x13, 0, 0, 0, 0}},
    {3050,
     {0, 1, 1, 1, 1, 1, 1, 0},
     {2, 3, 9, 5, 6, 8, 10, 12},
     {0x80, 3, 0x45, 5, 6, 8, 0x46, 0xC6}},
    {36, {1, 1, 0, 1, 1, 1, 1, 1}, {42, 5, 5, 5, 5, 5, 5, 5}, {0x54, 4, 0x84, 4, 4, 4, 4, 4}},
    {5050, {1, 0, 1, 1, 1, 1, 1, 1}, {12, 1, 1, 1, 1, 1, 1, 1}, {0x46, 0xC6, 1, 1, 1, 1, 1, 1}},
    {3327, {1, 1, 1, 1, 1, 1, 1, 0}, {1, 1, 1, 1, 1, 1, 1, 63}, {1, 1, 1, 1, 1, 1, 1, 0x81}},
    // Sensors without the rule encode disabled stages from their values.
    {3333,
     {0, 0, 0, 0, 0, 0, 0, 0},
     {10, 20, 30, 40, 50, 60, 70, 81},
     {10, 20, 30, 40, 50, 60, 70, 0xA8}},
    {-1, {1, 1, 1, 1, 1, 1, 1, 1}, {10, 20, 30, 40, 50, 60, 70, 80}, {}},
};

TEST(EncodeDpiStages, StageEnableRuleOnlyForItsSensors) {
    for (const EnableCase& c : kEnableCases) {
        // A default record for the sensor, so only the enable flags and DPI values differ between
        // rows.
        ProfileRecord p = MakeDefaultRecord(c.sensor);
        // Exactly eight flags and eight values are copied into the record's arrays.
        std::copy(c.enable.begin(), c.enable.end(), p.dpi_stage_enable);
        std::copy(c.values.begin(), c.values.end(), p.dpi_value);
        EXPECT_EQ(EncodeDpiStages(c.sensor, p), c.codes) << "sensor " << c.sensor;
    }
}

TEST(HighResolutionMask, ThresholdsAndBits) {
    EXPECT_EQ(HighResolutionThreshold(205), 128);
    EXPECT_EQ(HighResolutionThreshold(3311), 120);
    EXPECT_EQ(HighResolutionThreshold(3315), 200);
    EXPECT_EQ(HighResolutionThreshold(3335), 160);
    EXPECT_EQ(HighResolutionThreshold(3370), 200);
    // Sensors without a threshold return `std::nullopt`, not zero.
    EXPECT_EQ(HighResolutionThreshold(3212), std::nullopt);
    EXPECT_EQ(HighResolutionThreshold(-1), std::nullopt);

    ProfileRecord p = MakeDefaultRecord(3335);
    // With threshold 160, only stages 1 (161), 3 (300) and 7 (321) are above it, so bits 1, 3 and
    // 7 give 0b1000'1010; stage 0 at exactly 160 stays clear.
    testing::SetStages(p, {160, 161, 10, 300, 1, 1, 1, 321});
    EXPECT_EQ(HighResolutionMask(160, p), 0b1000'1010);
}

} // namespace
} // namespace mousecfg
