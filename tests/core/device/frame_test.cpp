#include "device/frame.h"

#include <gtest/gtest.h>
#include <random>

namespace mousecfg {
namespace {

TEST(FrameChecksum, MakesThePlainBytesSumToFF) {
    EXPECT_EQ(BuildFrame(0x83), (Frame{0x83, 0, 0, 0, 0, 0, 0, 0x7C}));
    EXPECT_EQ(BuildFrame(0x03, {0, 0, 0, 0x40, 0, 0}), (Frame{0x03, 0, 0, 0, 0x40, 0, 0, 0xBC}));
    EXPECT_EQ(BuildFrame(0x80), (Frame{0x80, 0, 0, 0, 0, 0, 0, 0x7F}));
    // Bytes summing past 0xFF wrap: 6 * 0xFF + 0x01 = 0x5FB, so the checksum is 0x04.
    const Frame heavy = BuildFrame(0x01, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(heavy[7], 0x04);
    EXPECT_TRUE(HasValidChecksum(heavy));

    Frame edited = BuildFrame(0x03, {0, 0, 0, 0x40, 0, 0});
    edited[3] = 0x08;
    EXPECT_FALSE(HasValidChecksum(edited));
    SealFrame(edited);
    EXPECT_EQ(edited[7], 0xB4);
}

// Worked by hand from the transform:
//  83 00 00 00 00 00 00 7C, key all zero
//    swap pairs   00 00 7C 00 00 83 00 00   (key XOR changes nothing)
//    rotl 3       00 03 E0 00 04 18 00 00
//    + constants  25 F9 C4 76 4B 6C E6 76
//  03 12 34 08 40 56 00 18, key 51 76 34 23 74 5A ("Qv4#tZ")
//    swap pairs   56 40 18 00 12 03 08 34
//    key XOR      56 11 6E 34 31 77 52 34
//    rotl 3       B0 8B 71 A1 8B BA 91 A2
//    + constants  D5 81 55 17 D2 0E 77 18
TEST(ScrambleFrame, MatchesHandWorkedVectors) {
    struct Vector {
        Frame plain;
        FrameKey key;
        Frame scrambled;
    };
    const Vector vectors[] = {
        {{0x83, 0, 0, 0, 0, 0, 0, 0x7C}, {}, {0x25, 0xF9, 0xC4, 0x76, 0x4B, 0x6C, 0xE6, 0x76}},
        {{0x03, 0x12, 0x34, 0x08, 0x40, 0x56, 0x00, 0x18},
         {0x51, 0x76, 0x34, 0x23, 0x74, 0x5A},
         {0xD5, 0x81, 0x55, 0x17, 0xD2, 0x0E, 0x77, 0x18}},
    };
    for (const auto& v : vectors) {
        Frame frame = v.plain;
        ScrambleFrame(frame, v.key);
        EXPECT_EQ(frame, v.scrambled);
        EXPECT_FALSE(HasValidChecksum(frame));
        UnscrambleFrame(frame, v.key);
        EXPECT_EQ(frame, v.plain);
    }
}

TEST(ScrambleFrame, UnscrambleUndoesItForRandomFramesAndKeys) {
    std::mt19937_64 random(20261212);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 100000; ++round) {
        Frame frame{};
        FrameKey key{};
        for (auto& b : frame) {
            b = static_cast<uint8_t>(byte(random));
        }
        for (auto& k : key) {
            k = static_cast<uint8_t>(byte(random));
        }
        Frame wire = frame;
        ScrambleFrame(wire, key);
        Frame back = wire;
        UnscrambleFrame(back, key);
        ASSERT_EQ(back, frame) << "round " << round;
    }
}

} // namespace
} // namespace mousecfg
