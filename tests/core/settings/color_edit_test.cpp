/*
 * Tests reading one typed colour component into 0..255, with a flag telling whether the field text
 * must be rewritten. Also tests replacing or reading the red, green or blue byte of a 0xAARRGGBB
 * value.
 */
#include "settings/color_edit.h"

#include <gtest/gtest.h>

namespace mousecfg {
namespace {

TEST(ColorEdit, TypedTextIsClampedAndRewrittenOnlyWhenOutOfRange) {
    struct Case {
        const char16_t* text;
        int value;
        bool rewrite;
    };
    // The text is rewritten only when a parsed number fell outside 0..255; no digits, "-" alone or
    // "-0" give 0 without a rewrite.
    const Case cases[] = {
        {u"0", 0, false},
        {u"128", 128, false},
        {u"255", 255, false},
        {u"256", 255, true},
        {u"999", 255, true},
        {u"-1", 0, true},
        {u"-0", 0, false},
        {u"", 0, false},
        {u"abc", 0, false},
        {u"-", 0, false},
        {u"12x", 12, false},
        {u" 7", 7, false},
        {u"99999999999999999999", 255, true},
        {u"+200", 200, false},
    };
    for (const Case& c : cases) {
        const ColorComponentEdit edit = ParseColorComponent(c.text);
        EXPECT_EQ(edit.value, c.value) << c.value;
        EXPECT_EQ(edit.rewrite, c.rewrite) << c.value;
    }
}

TEST(ColorEdit, ReplacingAComponentKeepsTheOthersAndMakesItOpaque) {
    const std::uint32_t orange = 0x00FF8000; // alpha 0 on purpose
    // The alpha byte becomes FF on every replacement, and green 300 is capped to FF.
    EXPECT_EQ(WithColorComponent(orange, ColorComponent::Blue, 255), 0xFFFF80FFu);
    EXPECT_EQ(WithColorComponent(orange, ColorComponent::Red, 0), 0xFF008000u);
    EXPECT_EQ(WithColorComponent(orange, ColorComponent::Green, 300), 0xFFFFFF00u);
    EXPECT_EQ(ColorComponentOf(0xFF123456, ColorComponent::Red), 0x12);
    EXPECT_EQ(ColorComponentOf(0xFF123456, ColorComponent::Green), 0x34);
    EXPECT_EQ(ColorComponentOf(0xFF123456, ColorComponent::Blue), 0x56);
}

} // namespace
} // namespace mousecfg
