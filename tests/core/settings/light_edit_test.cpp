/*
 * Checks the light-effect helpers: which controls each effect shows, how typed text becomes an
 * effect index, and that the effect and colour-mode name tables never clash. Visibility and
 * parsing are both indexed by the same zero-based effect number, so the tables here must stay in
 * step with kLightEffectCount.
 */
#include "settings/light_edit.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace mousecfg {
namespace {

// One row per effect, in effect order: for example, effect 0 shows nothing and effect 1 shows only
// the colour control.
TEST(LightVisibility, EveryEffect) {
    //                       caption brightness speed colour length
    const LightVisibility rows[] = {
        {false, false, false, false, false}, {false, false, false, true, false},
        {true, false, true, true, false},    {true, true, true, false, false},
        {true, true, true, false, false},    {true, true, false, true, false},
        {true, false, false, true, true},    {true, false, false, true, true},
        {true, true, false, true, false},    {true, true, true, true, false},
        {true, true, true, false, false},    {true, true, false, false, false},
    };
    // rows holds 12 entries, so kLightEffectCount must not exceed 12 or the loop reads past the
    // table.
    for (int mode = 0; mode < kLightEffectCount; ++mode) {
        EXPECT_EQ(LightVisibilityFor(mode), rows[mode]) << "mode " << mode;
    }
    // An index outside the effect range, above or below, gets a default-constructed
    // LightVisibility instead of a table row.
    EXPECT_EQ(LightVisibilityFor(12), LightVisibility{});
    EXPECT_EQ(LightVisibilityFor(-1), LightVisibility{});
}

TEST(LightEffect, ByNumberOrEnglishName) {
    struct Row {
        const char* text;
        std::optional<std::int32_t> mode;
    };
    // Numbers are one-based ("1" is effect 0, "12" is effect 11) and must be the whole text, so
    // "8x", "0", "13" and "-1" are refused. English names match in any letter case ("RIPPLE" is
    // 7), and an unknown name gives no value.
    const Row rows[] = {
        {"1", 0},
        {"12", 11},
        {"8", 7},
        {"Breathing", 2},
        {"breathing", 2},
        {"RIPPLE", 7},
        {"0", std::nullopt},
        {"13", std::nullopt},
        {"", std::nullopt},
        {"8x", std::nullopt},
        {"-1", std::nullopt},
        {"Blink", std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ParseLightEffect(row.text), row.mode) << row.text;
    }
}

TEST(LightEffect, NamesAndKeysAreDistinct) {
    std::set<std::string> keys;
    std::set<std::string> names;
    // Effect and colour-mode names go into one pair of sets, so a key or English name used in both
    // tables fails as a duplicate.
    for (const auto& list :
         {std::vector<LightName>(LightEffectNames().begin(), LightEffectNames().end()),
          std::vector<LightName>(ColorModeNames().begin(), ColorModeNames().end())}) {
        for (const LightName& name : list) {
            EXPECT_TRUE(keys.insert(std::string(name.language_key)).second) << name.language_key;
            EXPECT_TRUE(names.insert(std::string(name.english)).second) << name.english;
        }
    }
    // Each effect's English name must parse back to its own index, which ties the name table's
    // order to the effect numbering.
    for (int mode = 0; mode < kLightEffectCount; ++mode) {
        EXPECT_EQ(ParseLightEffect(LightEffectNames()[static_cast<std::size_t>(mode)].english),
                  mode);
    }
}

} // namespace
} // namespace mousecfg
