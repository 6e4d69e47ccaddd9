#include "keymap.h"

#include <X11/keysym.h>
#include <algorithm>

namespace hookx11 {
namespace {

struct SymKey {
    unsigned long keysym;
    unsigned vk;
};

// Keysyms with a virtual key of their own (letters and digits come by rule).
// clang-format off
constexpr SymKey kSymKeys[] = {
    {XK_Return, 13}, {XK_Escape, 27}, {XK_BackSpace, 8}, {XK_Tab, 9}, {XK_ISO_Left_Tab, 9},
    {XK_space, 32},
    {XK_minus, 189}, {XK_equal, 187}, {XK_bracketleft, 219}, {XK_bracketright, 221},
    {XK_backslash, 220}, {XK_semicolon, 186}, {XK_apostrophe, 222}, {XK_grave, 192},
    {XK_comma, 188}, {XK_period, 190}, {XK_slash, 191},
    {XK_Caps_Lock, 20},
    {XK_F1, 112}, {XK_F2, 113}, {XK_F3, 114}, {XK_F4, 115}, {XK_F5, 116}, {XK_F6, 117},
    {XK_F7, 118}, {XK_F8, 119}, {XK_F9, 120}, {XK_F10, 121}, {XK_F11, 122}, {XK_F12, 123},
    {XK_Print, 44}, {XK_Sys_Req, 44}, {XK_Scroll_Lock, 145}, {XK_Pause, 19}, {XK_Break, 19},
    {XK_Insert, 45}, {XK_Home, 36}, {XK_Prior, 33}, {XK_Delete, 46}, {XK_End, 35},
    {XK_Next, 34}, {XK_Right, 39}, {XK_Left, 37}, {XK_Down, 40}, {XK_Up, 38},
    {XK_Num_Lock, 144}, {XK_KP_Divide, 111}, {XK_KP_Multiply, 106}, {XK_KP_Subtract, 109},
    {XK_KP_Add, 107}, {XK_KP_Enter, 13}, {XK_KP_Separator, 108},
    {XK_Menu, 93},
    {XK_Control_L, 162}, {XK_Shift_L, 160}, {XK_Alt_L, 164}, {XK_Meta_L, 164},
    {XK_Super_L, 91}, {XK_Control_R, 163}, {XK_Shift_R, 161}, {XK_Alt_R, 165},
    {XK_ISO_Level3_Shift, 165}, {XK_Meta_R, 165}, {XK_Super_R, 92},
};

// Keypad keys by their digit keysyms, whatever Num Lock does to them.
constexpr SymKey kKeypadKeys[] = {
    {XK_KP_0, 96}, {XK_KP_1, 97}, {XK_KP_2, 98}, {XK_KP_3, 99}, {XK_KP_4, 100},
    {XK_KP_5, 101}, {XK_KP_6, 102}, {XK_KP_7, 103}, {XK_KP_8, 104}, {XK_KP_9, 105},
    {XK_KP_Decimal, 110},
};

struct PositionKey {
    unsigned keycode;
    unsigned vk;
};

// The virtual key at each position of a US keyboard (evdev keycodes).
constexpr PositionKey kUsPositions[] = {
    {9, 27},
    {10, 49}, {11, 50}, {12, 51}, {13, 52}, {14, 53}, {15, 54}, {16, 55}, {17, 56}, {18, 57},
    {19, 48}, {20, 189}, {21, 187}, {22, 8}, {23, 9},
    {24, 'Q'}, {25, 'W'}, {26, 'E'}, {27, 'R'}, {28, 'T'}, {29, 'Y'}, {30, 'U'}, {31, 'I'},
    {32, 'O'}, {33, 'P'}, {34, 219}, {35, 221}, {36, 13}, {37, 162},
    {38, 'A'}, {39, 'S'}, {40, 'D'}, {41, 'F'}, {42, 'G'}, {43, 'H'}, {44, 'J'}, {45, 'K'},
    {46, 'L'}, {47, 186}, {48, 222}, {49, 192}, {50, 160}, {51, 220},
    {52, 'Z'}, {53, 'X'}, {54, 'C'}, {55, 'V'}, {56, 'B'}, {57, 'N'}, {58, 'M'},
    {59, 188}, {60, 190}, {61, 191}, {62, 161}, {63, 106}, {64, 164}, {65, 32}, {66, 20},
    {67, 112}, {68, 113}, {69, 114}, {70, 115}, {71, 116}, {72, 117}, {73, 118}, {74, 119},
    {75, 120}, {76, 121}, {77, 144}, {78, 145},
    {79, 103}, {80, 104}, {81, 105}, {82, 109}, {83, 100}, {84, 101}, {85, 102}, {86, 107},
    {87, 97}, {88, 98}, {89, 99}, {90, 96}, {91, 110},
    {94, 226}, {95, 122}, {96, 123},
    {104, 13}, {105, 163}, {106, 111}, {107, 44}, {108, 165},
    {110, 36}, {111, 38}, {112, 33}, {113, 37}, {114, 39}, {115, 35}, {116, 40}, {117, 34},
    {118, 45}, {119, 46}, {127, 19}, {133, 91}, {134, 92}, {135, 93},
};
// clang-format on

constexpr unsigned kFirstMainKeycode = 9; // Escape
constexpr unsigned kLastMainKeycode = 96; // F12
constexpr unsigned kEvdevOffset = 8;      // X keycode = evdev code + 8

template <class Row, std::size_t N, class Key>
unsigned Find(const Row (&rows)[N], Key key, Key Row::*field) {
    const auto found = std::find_if(std::begin(rows), std::end(rows),
                                    [&](const Row& r) { return r.*field == key; });
    return found == std::end(rows) ? 0 : found->vk;
}

unsigned FromSym(unsigned long keysym) {
    return Find(kSymKeys, keysym, &SymKey::keysym);
}

unsigned Keypad(unsigned long keysym) {
    return Find(kKeypadKeys, keysym, &SymKey::keysym);
}

unsigned Letter(unsigned long keysym) {
    if (keysym >= XK_a && keysym <= XK_z) {
        return static_cast<unsigned>('A' + (keysym - XK_a));
    }
    if (keysym >= XK_A && keysym <= XK_Z) {
        return static_cast<unsigned>('A' + (keysym - XK_A));
    }
    return 0;
}

unsigned Digit(unsigned long keysym) {
    return keysym >= XK_0 && keysym <= XK_9 ? static_cast<unsigned>('0' + (keysym - XK_0)) : 0;
}

} // namespace

unsigned VirtualKeyOf(unsigned keycode, KeySyms syms) {
    if (const unsigned vk = Keypad(syms.level0) ? Keypad(syms.level0) : Keypad(syms.level1)) {
        return vk;
    }
    if (const unsigned vk = Letter(syms.level0)) {
        return vk;
    }
    if (const unsigned vk = Digit(syms.level0) ? Digit(syms.level0) : Digit(syms.level1)) {
        return vk;
    }
    if (const unsigned vk = FromSym(syms.level0)) {
        return vk;
    }
    return Find(kUsPositions, keycode, &PositionKey::keycode);
}

unsigned ScanCodeOfKeycode(unsigned keycode) {
    return keycode >= kFirstMainKeycode && keycode <= kLastMainKeycode ? keycode - kEvdevOffset : 0;
}

unsigned ScanCodeOfVirtualKey(unsigned vk, const std::function<KeySyms(unsigned keycode)>& layout) {
    if (vk == 0) {
        return 0;
    }
    for (unsigned keycode = kFirstMainKeycode; keycode <= kLastMainKeycode; ++keycode) {
        if (VirtualKeyOf(keycode, layout(keycode)) == vk) {
            return ScanCodeOfKeycode(keycode);
        }
    }
    return 0;
}

} // namespace hookx11
