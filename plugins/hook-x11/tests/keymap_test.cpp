// Keys to virtual keys and virtual keys to scan codes on a US and a French
// layout, and the reports for keys and pointer buttons.

#include "keymap.h"
#include "reports.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace hookx11 {
namespace {

// A few keys of two layouts (X keycodes of a pc105 keyboard).
const std::map<unsigned, KeySyms> kUs = {
    {10, {XK_1, XK_exclam}}, {20, {XK_minus, XK_underscore}},
    {24, {XK_q, XK_Q}},      {38, {XK_a, XK_A}},
    {58, {XK_m, XK_M}},      {59, {XK_comma, XK_less}},
};
const std::map<unsigned, KeySyms> kFrench = {
    {10, {XK_ampersand, XK_1}}, {20, {XK_parenright, XK_degree}}, {24, {XK_a, XK_A}},
    {38, {XK_q, XK_Q}},         {58, {XK_comma, XK_question}},    {47, {XK_m, XK_M}},
};

std::function<KeySyms(unsigned)> Layout(const std::map<unsigned, KeySyms>& keys) {
    return [&keys](unsigned keycode) {
        const auto found = keys.find(keycode);
        return found == keys.end() ? KeySyms{} : found->second;
    };
}

TEST(KeymapTest, KeysGiveTheVirtualKeyOfTheirSymbolOrElseOfTheirPosition) {
    struct Case {
        unsigned keycode;
        KeySyms syms;
        unsigned vk;
    };
    const Case cases[] = {
        {38, {XK_a, XK_A}, 65}, // a letter wherever it lies
        {24, {XK_a, XK_A}, 65},
        {24, {XK_Cyrillic_shorti, XK_Cyrillic_SHORTI}, 'Q'}, // unknown symbol: by position
        {10, {XK_ampersand, XK_1}, 49},                      // the French number row gives digits
        {19, {XK_0, XK_parenright}, 48},
        {20, {XK_parenright, XK_degree}, 189}, // by position
        {59, {XK_comma, XK_less}, 188},
        {47, {XK_m, XK_M}, 'M'},
        {79, {XK_KP_Home, XK_KP_7}, 103}, // keypad digits whatever Num Lock does
        {91, {XK_KP_Delete, XK_KP_Decimal}, 110},
        {104, {XK_KP_Enter, 0ul}, 13},
        {37, {XK_Control_L, 0ul}, 162},
        {108, {XK_ISO_Level3_Shift, 0ul}, 165},
        {133, {XK_Super_L, 0ul}, 91},
        {67, {XK_F1, XK_F1}, 112},
        {96, {XK_F12, XK_F12}, 123},
        {121, {XK_VoidSymbol, 0ul}, 0}, // a key with no virtual key
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VirtualKeyOf(c.keycode, c.syms), c.vk) << "keycode " << c.keycode;
    }
}

TEST(KeymapTest, AVirtualKeysScanCodeIsWhereTheLayoutPutsIt) {
    struct Case {
        const std::map<unsigned, KeySyms>* layout;
        unsigned vk;
        unsigned scan;
    };
    const Case cases[] = {
        {&kUs, 'A', 30},     {&kFrench, 'A', 16}, {&kUs, 'Q', 16}, {&kFrench, 'Q', 30},
        {&kUs, '1', 2},      {&kFrench, '1', 2},  {&kUs, 188, 51}, {&kFrench, 188, 50},
        {&kFrench, 'M', 39}, {&kUs, 'Z', 44}, // a key without symbols counts at its US place
        {&kUs, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScanCodeOfVirtualKey(c.vk, Layout(*c.layout)), c.scan)
            << (c.layout == &kUs ? "us " : "fr ") << c.vk;
    }
    EXPECT_EQ(ScanCodeOfKeycode(9), 1u);
    EXPECT_EQ(ScanCodeOfKeycode(96), 88u);
    EXPECT_EQ(ScanCodeOfKeycode(104), 0u) << "outside the main block";
}

TEST(ReportsTest, ButtonsAndKeysReportWindowsMessages) {
    struct Case {
        int button;
        bool press;
        std::optional<Report> report;
    };
    const Case cases[] = {
        {1, true, Report{1281, 0x201, 0}},
        {1, false, Report{1281, 0x202, 0}},
        {3, true, Report{1281, 0x204, 0}},
        {3, false, Report{1281, 0x205, 0}},
        {2, true, Report{1281, 0x207, 0}},
        {2, false, Report{1281, 0x208, 0}},
        {4, true, Report{1281, 0x20A, 120}},
        {5, true, Report{1281, 0x20A, -120}},
        {4, false, std::nullopt},
        {7, false, std::nullopt},
        {8, true, Report{1281, 0x20B, 1}},
        {8, false, Report{1281, 0x20C, 1}},
        {9, true, Report{1281, 0x20B, 2}},
        {9, false, Report{1281, 0x20C, 2}},
        {10, true, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ButtonReport(c.button, c.press), c.report)
            << "button " << c.button << (c.press ? " down" : " up");
    }
    EXPECT_EQ(KeyReport(65, true), (Report{1280, 65, 0}));
    EXPECT_EQ(KeyReport(65, false), (Report{1280, 65, 1}));
    EXPECT_EQ(KeyReport(0, true), std::nullopt);
}

} // namespace
} // namespace hookx11
