/*
 * Translates virtual keys into key codes through one constant table, and names key codes for
 * display. TranslateVirtualKey takes the first row for the virtual key. For codes in the
 * positional range it asks the caller's layout callback for a scan code, and the row holding that
 * scan code supplies the key code instead. KeyName tests the yen code first, then searches the
 * name table in order.
 */
#include "model/key_codes.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace mousecfg {
namespace {

// Virtual key, key code, scan code. Letters, digits, Enter..Space,
// punctuation, Caps Lock and F1..F12 carry the scan code of their position;
// the rest (Print Screen first) translate without correction.
// clang-format off
constexpr std::array<VirtualKeyRow, kVirtualKeyRowCount> kVirtualKeys = {{
    {65, 4, 30},    {66, 5, 48},    {67, 6, 46},    {68, 7, 32},    {69, 8, 18},
    {70, 9, 33},    {71, 10, 34},   {72, 11, 35},   {73, 12, 23},   {74, 13, 36},
    {75, 14, 37},   {76, 15, 38},   {77, 16, 50},   {78, 17, 49},   {79, 18, 24},
    {80, 19, 25},   {81, 20, 16},   {82, 21, 19},   {83, 22, 31},   {84, 23, 20},
    {85, 24, 22},   {86, 25, 47},   {87, 26, 17},   {88, 27, 45},   {89, 28, 21},
    {90, 29, 44},
    {49, 30, 2},    {50, 31, 3},    {51, 32, 4},    {52, 33, 5},    {53, 34, 6},
    {54, 35, 7},    {55, 36, 8},    {56, 37, 9},    {57, 38, 10},   {48, 39, 11},
    {13, 40, 28},   {27, 41, 1},    {8, 42, 14},    {9, 43, 15},    {32, 44, 57},
    {189, 45, 12},  {187, 46, 13},  {219, 47, 26},  {221, 48, 27},  {220, 49, 43},
    {186, 51, 39},  {222, 52, 40},  {192, 53, 41},  {188, 54, 51},  {190, 55, 52},
    {191, 56, 53},
    {20, 57, 58},
    {112, 58, 59},  {113, 59, 60},  {114, 60, 61},  {115, 61, 62},  {116, 62, 63},
    {117, 63, 64},  {118, 64, 65},  {119, 65, 66},  {120, 66, 67},  {121, 67, 68},
    {122, 68, 87},  {123, 69, 88},
    {44, 70, 0},    {145, 71, 0},   {19, 72, 0},    {45, 73, 0},    {36, 74, 0},
    {33, 75, 0},    {46, 76, 0},    {35, 77, 0},    {34, 78, 0},
    {39, 79, 0},    {37, 80, 0},    {40, 81, 0},    {38, 82, 0},
    {144, 83, 0},   {111, 84, 0},   {106, 85, 0},   {109, 86, 0},   {107, 87, 0},
    {108, 88, 0},
    {97, 89, 0},    {98, 90, 0},    {99, 91, 0},    {100, 92, 0},   {101, 93, 0},
    {102, 94, 0},   {103, 95, 0},   {104, 96, 0},   {105, 97, 0},   {96, 98, 0},
    {110, 99, 0},   {93, 101, 0},
    {162, 224, 0},  {160, 225, 0},  {164, 226, 0},  {91, 227, 0},   {163, 228, 0},
    {161, 229, 0},  {165, 230, 0},  {92, 231, 0},
    {240, 240, 0},  {241, 241, 0},  {242, 242, 0},  {243, 243, 0},  {244, 244, 0},
    {247, 247, 0},  {248, 248, 0},
}};
// clang-format on

// Key codes whose virtual key is looked up again by its layout position.
constexpr std::int32_t kFirstPositionalCode = 4;
// Both ends are inclusive. Every table row with a code from 4 to 69 has a non-zero scan code, and
// every other row has 0, so a positional lookup can only land on a row in this range.
constexpr std::int32_t kLastPositionalCode = 69;

// KeyName returns every name from this table flagged as a language key, including those without
// the key_ prefix.
struct KeyNameRow {
    std::uint8_t code;
    std::string_view name;
};

// clang-format off
constexpr KeyNameRow kKeyNames[] = {
    {4, "key_A"},  {5, "key_B"},  {6, "key_C"},  {7, "key_D"},  {8, "key_E"},  {9, "key_F"},
    {10, "key_G"}, {11, "key_H"}, {12, "key_I"}, {13, "key_J"}, {14, "key_K"}, {15, "key_L"},
    {16, "key_M"}, {17, "key_N"}, {18, "key_O"}, {19, "key_P"}, {20, "key_Q"}, {21, "key_R"},
    {22, "key_S"}, {23, "key_T"}, {24, "key_U"}, {25, "key_V"}, {26, "key_W"}, {27, "key_X"},
    {28, "key_Y"}, {29, "key_Z"},
    {30, "key_1"}, {31, "key_2"}, {32, "key_3"}, {33, "key_4"}, {34, "key_5"}, {35, "key_6"},
    {36, "key_7"}, {37, "key_8"}, {38, "key_9"}, {39, "key_0"},
    {40, "key_Enter"}, {41, "key_Esc"}, {42, "key_BackSpace"}, {43, "key_Tab"},
    {44, "key_Space"},
    {45, "key_-"}, {46, "key_="}, {47, "key_["}, {48, "key_]"}, {49, "key_Xiexian"},
    {51, "key_;"}, {52, "key_'"}, {53, "key_`"}, {54, "key_,"}, {55, "key_."}, {56, "key_/"},
    {57, "key_Caplk"},
    {58, "key_F1"}, {59, "key_F2"}, {60, "key_F3"}, {61, "key_F4"}, {62, "key_F5"},
    {63, "key_F6"}, {64, "key_F7"}, {65, "key_F8"}, {66, "key_F9"}, {67, "key_F10"},
    {68, "key_F11"}, {69, "key_F12"},
    {70, "key_Print Scr"}, {71, "key_Scroll Lock"}, {72, "key_Pause"}, {73, "key_Insert"},
    {74, "key_Home"}, {75, "key_Page Up"}, {76, "key_Delete"}, {77, "key_End"},
    {78, "key_Page Down"},
    {79, "key_Right"}, {80, "key_Left"}, {81, "key_Down"}, {82, "key_Up"},
    {83, "key_Num Lock"}, {84, "key_Num_/"}, {85, "key_Num_*"}, {86, "key_Num_-"},
    {87, "key_Num_+"}, {88, "key_Num_Enter"},
    {89, "key_Num_1"}, {90, "key_Num_2"}, {91, "key_Num_3"}, {92, "key_Num_4"},
    {93, "key_Num_5"}, {94, "key_Num_6"}, {95, "key_Num_7"}, {96, "key_Num_8"},
    {97, "key_Num_9"}, {98, "key_Num_0"}, {99, "key_Num_."},
    {100, "key_Xiexian"}, {101, "key_App"}, {130, "Sleep"}, {136, "Kana/Roma"}, {221, "`"},
    {224, "key_LCtrl"}, {225, "key_LShift"}, {226, "key_LAlt"}, {227, "key_LWin"},
    {228, "key_RCtrl"}, {229, "key_RShift"}, {230, "key_RAlt"}, {231, "key_RWin"},
    {240, "L_Button"}, {241, "R_Button"}, {242, "M_Button"}, {243, "Backward_Button"},
    {244, "Forward_Button"}, {248, "Scroll_Up"}, {249, "Scroll_Down"},
};
// clang-format on

// Code 50 (the non-US backslash position) shows the yen sign itself.
constexpr std::uint8_t kYenCode = 50;
constexpr std::string_view kYenText = "\xEF\xBF\xA5"; // U+FFE5 FULLWIDTH YEN SIGN

// Returns the first matching row in table order; the pointer is into the static table, so it stays
// valid.
template <class Predicate> const VirtualKeyRow* FindRow(Predicate predicate) {
    const auto found = std::find_if(kVirtualKeys.begin(), kVirtualKeys.end(), predicate);
    return found == kVirtualKeys.end() ? nullptr : &*found;
}

} // namespace

// A fixed-extent view of the static array; nothing is copied.
std::span<const VirtualKeyRow, kVirtualKeyRowCount> VirtualKeyTable() {
    return kVirtualKeys;
}

// Virtual key 81 finds row {81, 20, 16}. If the layout reports scan code 30, row {65, 4, 30}
// matches, and the result is code 4.
KeyTranslation TranslateVirtualKey(std::int32_t virtual_key,
                                   const ScanCodeForVirtualKey& scan_code) {
    const VirtualKeyRow* row =
        FindRow([&](const VirtualKeyRow& r) { return r.virtual_key == virtual_key; });
    if (row == nullptr) {
        return {};
    }
    std::int32_t code = row->key_code;
    // An empty callback turns the correction off.
    if (code >= kFirstPositionalCode && code <= kLastPositionalCode && scan_code) {
        const std::int32_t scan = scan_code(virtual_key);
        const VirtualKeyRow* by_position =
            scan == 0 ? nullptr
                      : FindRow([&](const VirtualKeyRow& r) { return r.scan_code == scan; });
        // A scan code missing from the table leaves the row's own code.
        if (by_position != nullptr) {
            code = by_position->key_code;
        }
    }
    return {true, static_cast<std::uint8_t>(code)};
}

// Code 50 has no row in kKeyNames, so the yen test is its only name.
LabelText KeyName(std::uint8_t key_code) {
    if (key_code == kYenCode) {
        return {std::string(kYenText), false};
    }
    for (const KeyNameRow& row : kKeyNames) {
        if (row.code == key_code) {
            return {std::string(row.name), true};
        }
    }
    // An unknown code gives empty text still flagged as a language key, so callers have to test
    // the text for emptiness.
    return {"", true};
}

} // namespace mousecfg
