#include "model/profile_defaults.h"
#include "settings/light_preview.h"

#include <gtest/gtest.h>

namespace mousecfg {
namespace {

constexpr std::uint32_t kDark = 0xFF000000;

ProfileRecord Lit(std::int32_t mode, std::int32_t color_mode = 0) {
    ProfileRecord profile = MakeDefaultRecord(3335);
    profile.light_mode = mode;
    profile.color_mode = color_mode;
    profile.light_color = 0x0080FF; // orange, shown 0xFFFF8000
    profile.light_brightness = 255;
    profile.light_speed = 0; // one cycle every 3.2 s
    profile.light_length = 1;
    return profile;
}

bool Uniform(const LightPreviewFrame& frame, std::uint32_t argb) {
    for (const std::uint32_t light : frame.ring)
        if (light != argb)
            return false;
    return frame.logo == argb;
}

TEST(LightPreview, WholeMouseEffects) {
    struct Row {
        const char* what;
        ProfileRecord profile;
        double t;
        std::uint32_t all;
    };
    ProfileRecord half = Lit(8);
    half.light_brightness = 128;
    ProfileRecord wild = Lit(8);
    wild.light_brightness = 999; // held to 255
    const Row rows[] = {
        {"off", Lit(0), 1.0, kDark},
        {"unknown effect", Lit(12), 1.0, kDark},
        {"steady", Lit(1), 5.0, 0xFFFF8000},
        {"steady, colour cycle", Lit(1, 1), 3.3, 0xFF00FF00}, // second cycle colour
        {"breathing out", Lit(2), 0.0, kDark},
        {"breathing in", Lit(2), 1.6, 0xFFFF8000},
        {"glow at half brightness", half, 0.0, 0xFF804000},
        {"glow held to full", wild, 0.0, 0xFFFF8000},
        {"flash on", Lit(11), 0.1, 0xFFFFFFFF},
        {"flash off", Lit(11), 1.0, kDark},
        {"spectrum starts red", Lit(3), 0.0, 0xFFFF0000},
    };
    for (const Row& row : rows)
        EXPECT_TRUE(Uniform(LightPreviewAt(row.profile, row.t), row.all)) << row.what;
}

TEST(LightPreview, TrailRunsRoundTheRingWithItsLength) {
    // One cycle of 3.2 s passes the eight lights: at 0.45 s the head is on
    // light 1, a tail of length + 1 = 2 lights fades behind it.
    const LightPreviewFrame frame = LightPreviewAt(Lit(6), 0.45);
    EXPECT_EQ(frame.ring[1], 0xFFEF7800u); // head, 1/8 of a light past it: 15/16
    EXPECT_EQ(frame.ring[0], 0xFF703800u); // one light behind: 7/16
    for (const std::size_t dark : {2u, 3u, 4u, 5u, 6u, 7u})
        EXPECT_EQ(frame.ring[dark], kDark) << dark;
}

TEST(LightPreview, FasterSpeedShortensTheCycle) {
    ProfileRecord fast = Lit(2);
    fast.light_speed = 4; // 0.64 s
    EXPECT_TRUE(Uniform(LightPreviewAt(fast, 0.32), 0xFFFF8000));
    EXPECT_TRUE(Uniform(LightPreviewAt(fast, 0.64), kDark));
}

} // namespace
} // namespace mousecfg
