/*
 * Tests the builders the download uses for frame and packet contents: lighting effect bytes, the
 * report rate code, the lift-off code lookup and the colour table packet. Each one takes values
 * from a profile record or a description and returns bytes, without any device.
 */
#include "device/download_frames.h"
#include "model/profile_defaults.h"

#include <gtest/gtest.h>

namespace mousecfg {
namespace {

struct EffectCase {
    int32_t mode;
    int32_t color_mode;
    std::array<uint8_t, 3> params; // bytes 1-3 of 0x0D
};

// brightness 0x1FF (sent as FF), speed 1, length 1; the colour code is 2 for
// colour mode 1 and the mode itself otherwise.
// clang-format off
constexpr EffectCase kEffectCases[] = {
    {0, 1, {0, 0, 0}},       {1, 1, {1, 0xFF, 2}},    {1, 0, {1, 0xFF, 0}},
    {1, 3, {1, 0xFF, 3}},    {2, 1, {2, 1, 2}},       {3, 1, {3, 1, 0xFF}},
    {4, 0, {4, 1, 0xFF}},    {5, 1, {5, 0xFF, 2}},    {6, 1, {6, 3, 2}},
    {7, 0, {7, 3, 0}},       {8, 1, {8, 0xFF, 1}},    {8, 5, {8, 0xFF, 1}},
    {8, 0, {8, 0xFF, 0}},    {9, 1, {9, 0xFF, 0x32}}, {9, 0, {9, 0xFF, 0x30}},
    {10, 1, {10, 0xFF, 3}},  {11, 1, {11, 0xFF, 2}},  {12, 1, {12, 0, 0}},
    {-1, 1, {0xFF, 0, 0}},
};
// clang-format on

TEST(LightingEffectParams, EveryMode) {
    // One record is reused and only the mode and colour mode change per row. Every row therefore
    // sees brightness 0x1FF, speed 1 and length 1. Modes 0 and 12 send only the mode, and -1 is
    // sent as 0xFF.
    ProfileRecord p = MakeDefaultRecord(3335);
    p.light_brightness = 0x1FF;
    p.light_speed = 1;
    p.light_length = 1;
    for (const EffectCase& c : kEffectCases) {
        p.light_mode = c.mode;
        p.color_mode = c.color_mode;
        EXPECT_EQ(LightingEffectParams(p), c.params) << "mode " << c.mode;
    }
}

// For mode 3, the middle byte follows the speed (1 in the table, 3 here). The checksum is 0x0D
// plus 3 plus 3 plus 0xFF, which is 0x112; 0xFF minus 0x12 gives 0xED.
TEST(LightingEffectParams, WorkedFrame) {
    ProfileRecord p = MakeDefaultRecord(3335);
    p.light_mode = 3;
    p.light_speed = 3;
    p.light_brightness = 255;
    const auto params = LightingEffectParams(p);
    EXPECT_EQ(BuildFrame(kCommandLightEffect, {params[0], params[1], params[2]}),
              (Frame{0x0D, 0x03, 0x03, 0xFF, 0, 0, 0, 0xED}));
}

TEST(ReportRateCode, IndexToInterval) {
    // Indexes 0 to 3 give 8, 4, 2 and 1. Any other index, negative or large, gives 2, the same
    // code as index 2.
    const std::pair<int32_t, uint8_t> cases[] = {{0, 8}, {1, 4},  {2, 2},   {3, 1},
                                                 {4, 2}, {-1, 2}, {1000, 2}};
    for (const auto& [index, code] : cases) {
        EXPECT_EQ(ReportRateCode(index), code) << index;
    }
}

TEST(LiftOffCode, EntryOfTheDescriptionInsideZeroToSeven) {
    DeviceDescription d;
    // Only indexes 0 to 7 read an entry; anything outside gives 0.
    d.lift_off_codes = {11, 12, 13, 14, 15, 16, 17, 18};
    EXPECT_EQ(LiftOffCode(d, 0), 11);
    EXPECT_EQ(LiftOffCode(d, 7), 18);
    EXPECT_EQ(LiftOffCode(d, 8), 0);
    EXPECT_EQ(LiftOffCode(d, 16), 0);
    EXPECT_EQ(LiftOffCode(d, -1), 0);
}

TEST(ColorTablePacket, RedGreenBlueOfEachStoredColour) {
    // Each colour goes out lowest byte first: 0x123456 becomes 56 34 12. Eight colours fill bytes
    // 0 to 23, and the rest of the packet stays zero.
    const uint32_t colors[8] = {0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0, 0, 0, 0xFFFFFF};
    const DataPacket packet = ColorTablePacket(colors);
    const DataPacket expected = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0x56, 0x34, 0x12,
                                 0,    0, 0, 0, 0,    0, 0, 0, 0,    0xFF, 0xFF, 0xFF};
    EXPECT_EQ(packet, expected);
}

} // namespace
} // namespace mousecfg
