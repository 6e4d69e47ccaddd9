#pragma once
// The rules of giving a button slot an action: what a menu item asks for, the
// left-button protection, the macro and gun limits, the mode-switch twin and
// the plain assignment. The button page and `mousectl set button` both go
// through these; the dialogs' start values and results are in
// button_dialog_rules.h.
//
// Slots 0..15 are the office layer, 16..31 the game layer; slot k and k + 16
// are the same physical button.

#include "model/profile_record.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace mousecfg {

// At most this many slots of a profile hold a plain macro (id 22): the mouse
// has room for ten macro blocks.
inline constexpr int kMaxPlainMacroButtons = 10;
// At most this many slots hold a gun or a colour macro (ids 121 and 57): only
// three slot colours reach the mouse.
inline constexpr int kMaxGunTypeButtons = 3;

enum class ButtonLayer : std::int32_t { kOffice = 0, kGame = 1 };

// Why a command changes nothing.
enum class ButtonRefusal {
    kNone,
    kNoLeftClick,    // the layer would lose its last left click ("one_left_click_text")
    kMacroLimit,     // an eleventh plain macro
    kGunLimit,       // a fourth gun or colour macro
    kNothingChosen,  // a dialog returned no macro or gun (or a folder row)
    kEmptyMacro,     // the chosen macro has no actions
    kSlotOutOfRange, // not a slot 0..31
};

// A short English reason for a refusal (mousectl's messages and the trace).
std::string_view RefusalText(ButtonRefusal refusal);

// What a menu item needs before it can be written.
enum class ButtonDialog { kNone, kShortcut, kFireClick, kSelectMacro, kSelectGun };

struct ButtonCommand {
    std::uint8_t action_id = 1;
    ButtonDialog dialog = ButtonDialog::kNone;
    ButtonRefusal refusal = ButtonRefusal::kNone;
};

bool IsSlot(int slot);
ButtonLayer LayerOfSlot(int slot);
// The same physical button in the other layer.
int TwinSlot(int slot);

// True when the layer of `slot` still has a left click ("click" or
// "send_gun") once `slot` holds `new_id`. The office layer checks slots
// 0..13 (its wheel slots 14 and 15 never count), the game layer all of
// 16..31.
bool KeepsLeftClick(const ProfileRecord& profile, int slot, std::uint8_t new_id);

// Whether `slot` may come to hold `new_id` without passing a limit: a slot
// that already holds an action of the same kind never counts as a new one.
ButtonRefusal CheckActionLimit(const ProfileRecord& profile, int slot, std::uint8_t new_id);

// Whether `menu_item` names a catalogue item (ignoring case).
bool IsMenuItem(std::string_view menu_item);

// A menu item chosen for `slot`: its id (unknown names give 1, "click"), the
// dialog it opens, or why it is refused before any dialog opens.
ButtonCommand StartButtonCommand(const ProfileRecord& profile, int slot,
                                 std::string_view menu_item);

// Writes an id that opens no dialog. "mode_switch" is written to the twin
// slot as well (without the twin layer's protection: the switch itself leads
// back). Returns the slots whose captions changed.
std::vector<int> AssignPlainAction(ProfileRecord& profile, int slot, std::uint8_t action_id);

// Sets the entry's id and drops the library references the new action does
// not use, so a later delete or edit in the macro or gun library never
// reaches a button that no longer plays it.
void SetEntryAction(ButtonEntry& entry, std::uint8_t action_id);

// `button_mode` as the layer to show (any non-zero value is the game layer).
ButtonLayer ShownLayer(const ProfileRecord& profile);
void SetButtonMode(ProfileRecord& profile, ButtonLayer layer);

} // namespace mousecfg
