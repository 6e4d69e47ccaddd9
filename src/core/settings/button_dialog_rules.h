#pragma once
// The four dialogs a button slot can open (shortcut, fire-click, macro and
// gun selection): the values each starts from and what its accepted result
// writes into the slot's button entry. A dialog's start values are worked out
// from the entry without changing it; the entry changes only when a result is
// accepted, so a cancelled or refused dialog leaves the button as it was.

#include "model/edit_filters.h"
#include "model/gun_record.h"
#include "model/macro_record.h"
#include "model/profile_record.h"
#include "model/record_list.h"
#include "settings/button_rules.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace mousecfg {

// Shortcut modifier bits, as stored in `shortcut_modifiers`.
enum ShortcutModifier : std::uint8_t {
    kModifierCtrl = 0x01,
    kModifierShift = 0x02,
    kModifierAlt = 0x04,
    kModifierWin = 0x08,
};
inline constexpr std::uint8_t kShortcutModifierBits[4] = {kModifierCtrl, kModifierShift,
                                                          kModifierAlt, kModifierWin};

struct ShortcutChoice {
    std::uint8_t modifiers = 0; // ShortcutModifier bits
    std::uint8_t key = 0;       // key code, 0 = none

    bool operator==(const ShortcutChoice&) const = default;
};

// The entry's shortcut when it holds one, else no modifiers and no key.
ShortcutChoice ShortcutStart(const ButtonEntry& entry);
// The modifier bits as the dialog's four flags (Ctrl, Shift, Alt, Windows
// key) and back.
std::array<bool, 4> ModifierFlags(std::uint8_t modifiers);
std::uint8_t ModifierBits(const std::array<bool, 4>& flags);
void ApplyShortcut(ButtonEntry& entry, ShortcutChoice choice);

// Fire-click: times 0..255, delay 1..255.
inline constexpr int kFireClickMax = 255;
inline constexpr int kFireClickMinDelay = 1;

struct FireClickChoice {
    int times = 0;
    int delay = 2;

    bool operator==(const FireClickChoice&) const = default;
};

// The entry's values when it holds fire-click, else 0 times and delay 2.
FireClickChoice FireClickStart(const ButtonEntry& entry);
// Out-of-range values are moved to the nearest bound.
int ClampFireClickTimes(long long times);
int ClampFireClickDelay(long long delay);
void ApplyFireClick(ButtonEntry& entry, FireClickChoice choice);

// Repeat modes 0..2 of the selection dialogs.
inline constexpr int kRepeatModeCount = 3;

struct MacroChoice {
    std::int32_t macro_index = -1;
    std::int32_t mode = 0;
    bool left_macro = false;    // the colour-carrying variant (id 57)
    std::uint32_t color = 0xFF; // stored form 0x00BBGGRR

    bool operator==(const MacroChoice&) const = default;
};

// A slot holding a macro (22 or 57) starts from its macro, mode and, for 57,
// its colour with the left-macro option on; any other slot from no macro,
// mode 0, red, option off.
MacroChoice MacroSelectionStart(const ButtonEntry& entry);
// Accepts an OK of the macro selection: the macro must exist, be a macro (not
// a folder record) and hold an action, and the resulting id must stay within
// the limits. Then the entry takes a full copy of the macro. Refused results
// change nothing.
ButtonRefusal ApplyMacroSelection(ProfileRecord& profile, int slot,
                                  const RecordList<MacroRecord>& macros, const MacroChoice& choice);

struct GunChoice {
    std::int32_t gun_index = -1;
    std::int32_t mode = 0;
    std::uint32_t color = 0xFF; // stored form 0x00BBGGRR

    bool operator==(const GunChoice&) const = default;
};

// A slot holding a gun or a colour macro (121 or 57) starts from its gun
// index, mode and colour; any other slot from no gun, mode 0, red.
GunChoice GunSelectionStart(const ButtonEntry& entry);
// Accepts an OK of the gun selection: the gun must exist and be a gun row.
// Then the entry takes a full copy of the gun and the id 121.
ButtonRefusal ApplyGunSelection(ProfileRecord& profile, int slot, const RecordList<GunRecord>& guns,
                                const GunChoice& choice);

} // namespace mousecfg
