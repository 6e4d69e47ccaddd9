#pragma once
// Key codes: one byte naming a key or mouse button inside macros and shortcut
// assignments. Keyboard keys are USB HID keyboard usages (A = 4 ... right GUI
// = 231); 240..244 are the mouse buttons, 248/249 the wheel. Also the
// virtual-key translation that recording and shortcut capture use, and the
// language keys of the codes' display names.

#include "model/label_text.h"

#include <cstdint>
#include <functional>
#include <span>

namespace mousecfg {

enum class MouseKeyCode : std::uint8_t {
    kLeft = 240,
    kRight = 241,
    kMiddle = 242,
    kBack = 243,
    kForward = 244,
    kPointerMove = 246, // macro pointer-move entries only
    kUnnamed = 247,     // carried through translation, has no name
    kWheelUp = 248,
    kWheelDown = 249,
};

// One row of the translation table. `scan_code` is the PC set-1 scan code of
// the key's position, 0 for keys that take no part in the layout correction.
struct VirtualKeyRow {
    std::int32_t virtual_key;
    std::int32_t key_code;
    std::int32_t scan_code;
};

inline constexpr int kVirtualKeyRowCount = 111;

// The 111 rows in their fixed order (the first match wins on lookups).
std::span<const VirtualKeyRow, kVirtualKeyRowCount> VirtualKeyTable();

// The scan code the current keyboard layout gives a virtual key (0 = none).
using ScanCodeForVirtualKey = std::function<std::int32_t(std::int32_t virtual_key)>;

struct KeyTranslation {
    bool found = false;
    std::uint8_t key_code = 0;

    bool operator==(const KeyTranslation&) const = default;
};

// Virtual key -> key code. Codes 4..69 (letters, digits, punctuation, F-keys)
// follow the physical key position: the layout's scan code for the virtual key
// selects the row instead, when one has it. Without `scan_code` there is no
// correction.
KeyTranslation TranslateVirtualKey(std::int32_t virtual_key,
                                   const ScanCodeForVirtualKey& scan_code = nullptr);

// The display name of a key code: a language key, or for a few codes a text of
// its own; empty for codes without a name.
LabelText KeyName(std::uint8_t key_code);

} // namespace mousecfg
