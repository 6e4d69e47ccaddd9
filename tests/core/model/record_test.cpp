/*
 * Checks the byte image of profile records built by MakeDefaultRecord and BuildDefaultRecord, the
 * copy between raw bytes and record lists, and the two colour forms. Fields are read through At at
 * fixed byte offsets rather than through member names, so a change to the struct layout shows up
 * as a failed offset. The record is a header followed by 32 button entries of 1836 bytes each.
 * EntryOffset maps an entry number and a field offset within that entry to an offset in the whole
 * record.
 */
#include "model/profile_defaults.h"
#include "model/profile_record.h"
#include "model/record_file.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace mousecfg {
namespace {

// Reads a little-endian value at a byte offset of the record image, so the
// checks below do not depend on the struct they are checking.
template <class T> T At(const ProfileRecord& record, std::size_t offset) {
    T value;
    // memcpy lets the offset be unaligned for T.
    std::memcpy(&value, reinterpret_cast<const std::uint8_t*>(&record) + offset, sizeof(T));
    return value;
}

std::size_t EntryOffset(int k, std::size_t field) {
    // For example, k = 2 and field 200 give 336 + 3672 + 200 = 4208; the 32 entries end at 336 +
    // 32 * 1836 = 59088, the size of one profile in profile.bin.
    return 336 + 1836 * std::size_t(k) + field;
}

struct SensorDefaults {
    std::int32_t sensor;
    std::array<std::int32_t, 8> stages;
};

// Parameterised by a sensor id and the eight stage values it should get; a stages list given as {}
// means zero in every stage.
class DefaultRecord : public testing::TestWithParam<SensorDefaults> {};

TEST_P(DefaultRecord, HoldsTheSensorsStagesInBothArrays) {
    const auto& [sensor, stages] = GetParam();
    const ProfileRecord record = MakeDefaultRecord(sensor);
    for (int i = 0; i < 8; ++i) {
        // The same stage values must appear in both eight-int arrays, at offsets 136 to 167 and
        // 168 to 199.
        EXPECT_EQ(At<std::int32_t>(record, 136 + 4 * i), stages[i]) << "stage " << i;
        EXPECT_EQ(At<std::int32_t>(record, 168 + 4 * i), stages[i]) << "stage " << i;
    }
}

// The last three sensors, 36, 5050 and the unknown -1, get zero in every stage.
INSTANTIATE_TEST_SUITE_P(
    Sensors, DefaultRecord,
    testing::Values(SensorDefaults{3104, {25, 50, 75, 100, 125, 150, 175, 200}},
                    SensorDefaults{3335, {10, 20, 30, 40, 50, 60, 70, 80}},
                    SensorDefaults{205, {10, 20, 30, 40, 50, 60, 70, 80}},
                    SensorDefaults{3212, {13, 26, 52, 78, 86, 189, 70, 80}},
                    SensorDefaults{3050, {2, 3, 4, 5, 6, 8, 10, 12}}, SensorDefaults{36, {}},
                    SensorDefaults{5050, {}}, SensorDefaults{-1, {}}));

TEST(DefaultRecord, HeaderHoldsTheDefaults) {
    const ProfileRecord record = MakeDefaultRecord(3335);
    // Pairs of a byte offset and the int32 expected there in a new record for sensor 3335.
    const std::pair<std::size_t, std::int32_t> expected[] = {
        {100, 6},  {104, 3}, {108, 5},   {112, 0},  {116, 0},   {120, 10},
        {124, 10}, {128, 2}, {132, 0},   {240, 4},  {244, 255}, {248, 3},
        {252, 1},  {256, 2}, {260, 255}, {304, 16}, {308, 0},   {332, 0},
    };
    for (const auto& [offset, value] : expected) {
        EXPECT_EQ(At<std::int32_t>(record, offset), value) << "offset " << offset;
    }
    EXPECT_EQ(At<std::uint8_t>(record, 312), 4);
    EXPECT_EQ(At<std::uint8_t>(record, 313), 8);
    const std::uint32_t colors[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF,
                                    0xFF00FF, 0xFFFF00, 0x0080FF, 0xFFFFFF};
    // Offsets 200 to 207 hold one flag byte per slot, 208 to 239 and 272 to 303 the same eight
    // colours, and 264 to 271 flags that are set for the first seven slots only.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(At<std::uint8_t>(record, 200 + i), 1);
        EXPECT_EQ(At<std::uint32_t>(record, 208 + 4 * i), colors[i]);
        EXPECT_EQ(At<std::uint32_t>(record, 272 + 4 * i), colors[i]);
        EXPECT_EQ(At<std::uint8_t>(record, 264 + i), i < 7 ? 1 : 0);
    }
    // An empty name: the first UTF-16 unit is already the terminator.
    EXPECT_EQ(At<char16_t>(record, 0), u'\0');
}

TEST(DefaultRecord, ButtonEntriesHoldTheDefaults) {
    const ProfileRecord record = MakeDefaultRecord(3335);
    const std::uint8_t office[16] = {1, 2, 3, 4, 5, 7, 8, 0, 0, 0, 0, 0, 0, 0, 11, 12};
    for (int k = 0; k < 32; ++k) {
        SCOPED_TRACE(k);
        // Actions repeat the office table with period 16, except entry 16, which gets 25;
        // DefaultActionId must give the same value.
        const std::uint8_t action = k == 16 ? 25 : office[k % 16];
        const std::uint8_t numbered = (k >= 20 && k <= 26) ? "\1\2\3\4\5\7\10"[k - 20] : 0;
        // Field 200 of every entry holds the entry's own number.
        EXPECT_EQ(At<std::uint8_t>(record, EntryOffset(k, 200)), k);
        EXPECT_EQ(At<std::uint8_t>(record, EntryOffset(k, 201)), action);
        EXPECT_EQ(At<std::uint8_t>(record, EntryOffset(k, 202)), numbered);
        EXPECT_EQ(At<std::int32_t>(record, EntryOffset(k, 204)), -1);
        EXPECT_EQ(At<std::int32_t>(record, EntryOffset(k, 208)), -1);
        EXPECT_EQ(At<std::uint32_t>(record, EntryOffset(k, 1112)), 255u);
        EXPECT_EQ(At<std::int32_t>(record, EntryOffset(k, 1756)), 0);
        EXPECT_EQ(At<std::int32_t>(record, EntryOffset(k, 1760)), 2);
        EXPECT_EQ(DefaultActionId(k), action);
    }
}

TEST(DefaultRecord, RebuildKeepsTheNameAndClearsTheButtons) {
    ProfileRecord record{};
    // Filling with 0xAB makes any byte the rebuild leaves alone stand out against the zeros it
    // should write.
    std::memset(&record, 0xAB, sizeof record);
    record.profile_name[0] = u'Q';
    record.profile_name[1] = u'\0';
    BuildDefaultRecord(record, 3335);
    EXPECT_EQ(record.profile_name[0], u'Q');
    // Sampled bytes in a button's macro actions, a button's reserved area and the header's
    // reserved area all come back zero, while the name set above survives.
    EXPECT_EQ(record.buttons[3].macro_actions[7].code, 0);
    EXPECT_EQ(record.buttons[31].reserved_1764[71], 0);
    EXPECT_EQ(record.reserved_314[17], 0);
}

TEST(Record, ImageRoundTripsByteForByte) {
    // Random bytes everywhere: reserved areas, stale units after a name's
    // terminator and odd values must all come back unchanged.
    std::mt19937 random(7);
    // Seed 7 gives the same bytes on every run; there are three records' worth of them.
    std::vector<std::uint8_t> image(3 * sizeof(ProfileRecord));
    for (auto& byte : image) {
        byte = static_cast<std::uint8_t>(random());
    }
    // The bytes 'A',0 then 0,0 read as the UTF-16 units u'A' and the terminator; the random units
    // after it must still round-trip.
    image[0] = 'A', image[1] = 0, image[2] = 0, image[3] = 0; // "A", then stale units
    const auto records = RecordsFromBytes<ProfileRecord>(image);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].profile_name[0], u'A');
    EXPECT_EQ(BytesFromRecords(std::span(records)), image);
}

TEST(Record, TrailingPartialRecordIsDropped) {
    // Two whole records plus 5 stray bytes: the 5 are dropped, and HasPartialRecord reports them.
    std::vector<std::uint8_t> image(2 * sizeof(GunRecord) + 5, 1);
    EXPECT_EQ(RecordsFromBytes<GunRecord>(image).size(), 2u);
    EXPECT_TRUE(HasPartialRecord<GunRecord>(image.size()));
    // 855 bytes fall short of one MacroRecord, so no record is read.
    EXPECT_TRUE(RecordsFromBytes<MacroRecord>(std::vector<std::uint8_t>(855)).empty());
}

TEST(Colors, ConvertBetweenStoredAndUiForms) {
    // The low three bytes are reversed and the top byte becomes 0xFF, whatever it held.
    EXPECT_EQ(StoredColorToUi(0x0080FF), 0xFFFF8000u);   // orange
    EXPECT_EQ(StoredColorToUi(0xFF123456), 0xFF563412u); // byte 3 is not alpha
    // Going back to the stored form, the top byte is cleared and the low three bytes are reversed
    // again.
    EXPECT_EQ(UiColorToStored(0x7F563412), 0x00123456u);
}

} // namespace
} // namespace mousecfg
