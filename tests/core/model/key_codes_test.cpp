/*
 * Checks key tables and text helpers. The virtual-key table must keep its row order and unique
 * keys, and TranslateVirtualKey turns a virtual key into an ok flag and key code, optionally
 * through a layout callback that reports scan codes. KeyName gives either a language key or
 * literal text per code, and DpiText formats a raw DPI value per sensor. The numeric and space
 * filters clean edit-field text and report whether anything was dropped.
 */
#include "model/dpi_text.h"
#include "model/edit_filters.h"
#include "model/key_codes.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace mousecfg {
namespace {

TEST(VirtualKeyTable, RowsStandInTheirOrderWithUniqueKeys) {
    // Each landmark holds virtual key, key code and scan code; the later groups carry scan code 0.
    const auto table = VirtualKeyTable();
    // First and last row of each group, by position.
    const std::pair<int, VirtualKeyRow> landmarks[] = {
        {0, {65, 4, 30}},     {25, {90, 29, 44}},   {26, {49, 30, 2}},   {35, {48, 39, 11}},
        {36, {13, 40, 28}},   {40, {32, 44, 57}},   {41, {189, 45, 12}}, {51, {191, 56, 53}},
        {52, {20, 57, 58}},   {53, {112, 58, 59}},  {64, {123, 69, 88}}, {65, {44, 70, 0}},
        {93, {96, 98, 0}},    {95, {93, 101, 0}},   {96, {162, 224, 0}}, {103, {92, 231, 0}},
        {104, {240, 240, 0}}, {110, {248, 248, 0}},
    };
    for (const auto& [index, row] : landmarks) {
        EXPECT_EQ(table[index].virtual_key, row.virtual_key) << "row " << index;
        EXPECT_EQ(table[index].key_code, row.key_code) << "row " << index;
        EXPECT_EQ(table[index].scan_code, row.scan_code) << "row " << index;
    }
    std::set<int> virtual_keys;
    std::set<int> scan_codes;
    for (const VirtualKeyRow& row : table) {
        EXPECT_TRUE(virtual_keys.insert(row.virtual_key).second) << row.virtual_key;
        // Scan code 0 marks a row with none, so its repeats are allowed, while every virtual key
        // must differ.
        if (row.scan_code != 0) {
            EXPECT_TRUE(scan_codes.insert(row.scan_code).second) << row.scan_code;
        }
    }
}

// A layout where the key at scan position 16 (Q on US) produces 'A' and F1
// and Delete report their usual positions.
std::int32_t FrenchLikeScanCode(std::int32_t virtual_key) {
    // Virtual key 65 reports scan 16 and 81 reports 30, swapping A and Q; keys missing from the
    // map report 0.
    const std::map<std::int32_t, std::int32_t> layout{{65, 16}, {81, 30}, {112, 59}, {46, 83}};
    const auto found = layout.find(virtual_key);
    return found == layout.end() ? 0 : found->second;
}

struct TranslationRow {
    std::int32_t virtual_key;
    KeyTranslation with_layout;
    KeyTranslation without_layout;
};

class Translation : public testing::TestWithParam<TranslationRow> {};

TEST_P(Translation, FollowsThePhysicalPosition) {
    const TranslationRow& row = GetParam();
    EXPECT_EQ(TranslateVirtualKey(row.virtual_key, FrenchLikeScanCode), row.with_layout);
    EXPECT_EQ(TranslateVirtualKey(row.virtual_key), row.without_layout);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Translation,
    testing::Values(TranslationRow{65, {true, 20}, {true, 4}},   // A on the Q position
                    TranslationRow{81, {true, 4}, {true, 20}},   // Q on the A position
                    TranslationRow{112, {true, 58}, {true, 58}}, // F1
                    TranslationRow{46, {true, 76}, {true, 76}},  // Delete: never corrected
                    TranslationRow{66, {true, 5}, {true, 5}},    // layout gives no scan code
                    TranslationRow{247, {true, 247}, {true, 247}},
                    TranslationRow{7, {false, 0}, {false, 0}},
                    TranslationRow{249, {false, 0}, {false, 0}}));

TEST(KeyName, TableOfCodes) {
    // Codes 49 and 100 share one key, and code 50 alone gives literal text (false). Codes 0, 102,
    // 246 and 247 give an empty key.
    const std::pair<int, LabelText> rows[] = {
        {4, {"key_A", true}},
        {29, {"key_Z", true}},
        {30, {"key_1", true}},
        {39, {"key_0", true}},
        {42, {"key_BackSpace", true}},
        {49, {"key_Xiexian", true}},
        {100, {"key_Xiexian", true}},
        {50, {"\xEF\xBF\xA5", false}},
        {53, {"key_`", true}},
        {69, {"key_F12", true}},
        {70, {"key_Print Scr", true}},
        {88, {"key_Num_Enter", true}},
        {98, {"key_Num_0", true}},
        {99, {"key_Num_.", true}},
        {130, {"Sleep", true}},
        {136, {"Kana/Roma", true}},
        {221, {"`", true}},
        {231, {"key_RWin", true}},
        {243, {"Backward_Button", true}},
        {249, {"Scroll_Down", true}},
        {0, {"", true}},
        {102, {"", true}},
        {247, {"", true}},
        {246, {"", true}},
    };
    for (const auto& [code, name] : rows) {
        EXPECT_EQ(KeyName(static_cast<std::uint8_t>(code)), name) << "code " << code;
    }
}

TEST(DpiText, FollowsTheSensor) {
    struct Row {
        std::int32_t sensor;
        std::int32_t value;
        const char* text;
    };
    // Rows are sensor, raw value and text. For 3335, 10 gives 1000 but 160 gives 19000, so the
    // scale is not one factor throughout. Unknown sensors 5050 and -1 give an empty string. For
    // 3104, 25 gives 1000, a factor of 40, and 2147483647 × 40 gives 85899345880, so the product
    // must not overflow 32 bits.
    const Row rows[] = {
        {3335, 10, "1000"},   {3335, 160, "19000"},
        {3333, 160, "16000"}, {36, 12, "1200"},
        {205, 128, "6400"},   {205, 192, "12800"},
        {205, 129, "6500"},   {3370, 200, "10000"},
        {3370, 290, "19000"}, {3315, 1, "50"},
        {3104, 25, "1000"},   {3212, 189, "7560"},
        {3330, 3, "150"},     {6400, 160, "8000"},
        {3050, 4, "1000"},    {3050, 12, "4000"},
        {3050, 99, "1000"},   {3050, 1, "250"},
        {5050, 10, ""},       {-1, 10, ""},
        {3335, -3, "-300"},   {3104, 2147483647, "85899345880"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(DpiText(row.sensor, row.value), row.text)
            << "sensor " << row.sensor << " value " << row.value;
    }
}

TEST(EditFilters, RemoveWhatDoesNotBelong) {
    // FilterNumeric keeps ASCII digits and minus signs in order, so a1b-2c becomes 1-2, and
    // changed is false only when nothing was dropped, as for -12.
    EXPECT_EQ(FilterNumeric(u"a1b-2c").text, u"1-2");
    EXPECT_TRUE(FilterNumeric(u"xy12").changed);
    EXPECT_EQ(FilterNumeric(u"xy12").text, u"12");
    EXPECT_FALSE(FilterNumeric(u"-12").changed);
    EXPECT_EQ(FilterNumeric(u"１２").text, u""); // full-width digits are not decimal digits here
    EXPECT_EQ(FilterSpaces(u" a b ").text, u"ab");
    EXPECT_FALSE(FilterSpaces(u"a\tb").changed); // only U+0020 goes
}

} // namespace
} // namespace mousecfg
