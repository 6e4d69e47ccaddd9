/*
 * Decides whether a menu item may go on a button slot and which dialog it opens, and writes plain
 * actions into a profile's button entries. StartButtonCommand applies the left-click protection
 * and, for the macro and gun dialogs, the per-profile limits. AssignPlainAction and SetEntryAction
 * write the entry without any of these checks.
 */
#include "settings/button_rules.h"

#include "common/name_text.h"
#include "model/action_catalogue.h"

#include <algorithm>

namespace mousecfg {
namespace {

// Assigning this id also sets the same position in the other layer; see AssignPlainAction.
constexpr std::uint8_t kModeSwitchId = 26;

// The slots the left-button protection looks at, per layer: the office layer
// leaves out its two wheel slots.
struct CheckedSlots {
    int first;
    int last;
};
// Both bounds are inclusive. A new id at a slot outside its layer's range never counts toward
// keeping a left click.
constexpr CheckedSlots kOfficeChecked{0, 13};
constexpr CheckedSlots kGameChecked{16, 31};

// Either of these two ids counts as the layer's left click.
bool IsLeftClick(std::uint8_t id) {
    return id == ToByte(ActionId::kClick) || id == ToByte(ActionId::kSendGun);
}

bool IsPlainMacro(std::uint8_t id) {
    return id == ToByte(ActionId::kSelectMacro);
}

// Guns and colour macros share the mouse's slots (and their colours).
bool IsGunType(std::uint8_t id) {
    return id == ToByte(ActionId::kSelectGun) || id == ToByte(ActionId::kSelectLeftMacro);
}

bool IsMacro(std::uint8_t id) {
    return IsPlainMacro(id) || id == ToByte(ActionId::kSelectLeftMacro);
}

// Slots other than `slot` whose id passes `kind`.
template <class Kind> int CountOthers(const ProfileRecord& profile, int slot, Kind kind) {
    int count = 0;
    for (int k = 0; k < kButtonCount; ++k)
        if (k != slot && kind(profile.buttons[k].action_id))
            ++count;
    return count;
}

} // namespace

std::string_view RefusalText(ButtonRefusal refusal) {
    switch (refusal) {
    case ButtonRefusal::kNone:
        return {};
    case ButtonRefusal::kNoLeftClick:
        return "the layer would have no left click left";
    case ButtonRefusal::kMacroLimit:
        return "at most 10 buttons of a profile can hold a macro";
    case ButtonRefusal::kGunLimit:
        return "at most 3 buttons of a profile can hold a recoil pattern or a colour macro";
    case ButtonRefusal::kNothingChosen:
        return "no macro or recoil pattern was chosen";
    case ButtonRefusal::kEmptyMacro:
        return "the macro has no actions";
    case ButtonRefusal::kSlotOutOfRange:
        return "there is no such button slot";
    }
    // Values outside the enum fall through to an empty text, the same as kNone.
    return {};
}

bool IsSlot(int slot) {
    return slot >= 0 && slot < kButtonCount;
}

// Expects a valid slot: any value below kButtonsPerLayer, negatives included, counts as office.
ButtonLayer LayerOfSlot(int slot) {
    return slot < kButtonsPerLayer ? ButtonLayer::kOffice : ButtonLayer::kGame;
}

int TwinSlot(int slot) {
    return slot < kButtonsPerLayer ? slot + kButtonsPerLayer : slot - kButtonsPerLayer;
}

// Checks the layer as it would be after the change. If slot 0 is the only left click, a non-click
// new_id there gives false. A layer that already has no left click passes only a click id placed
// at a checked slot.
bool KeepsLeftClick(const ProfileRecord& profile, int slot, std::uint8_t new_id) {
    const CheckedSlots checked =
        LayerOfSlot(slot) == ButtonLayer::kOffice ? kOfficeChecked : kGameChecked;
    for (int k = checked.first; k <= checked.last; ++k) {
        const std::uint8_t id = k == slot ? new_id : profile.buttons[k].action_id;
        if (IsLeftClick(id))
            return true;
    }
    return false;
}

// A limit is checked only when the slot enters a category, so replacing a plain macro with a plain
// macro, or a gun with a colour macro, never hits one. A plain macro meets only the macro limit,
// and gun-type ids only the gun limit.
ButtonRefusal CheckActionLimit(const ProfileRecord& profile, int slot, std::uint8_t new_id) {
    const std::uint8_t old_id = profile.buttons[slot].action_id;
    if (IsPlainMacro(new_id) && !IsPlainMacro(old_id) &&
        CountOthers(profile, slot, IsPlainMacro) >= kMaxPlainMacroButtons)
        return ButtonRefusal::kMacroLimit;
    if (IsGunType(new_id) && !IsGunType(old_id) &&
        CountOthers(profile, slot, IsGunType) >= kMaxGunTypeButtons)
        return ButtonRefusal::kGunLimit;
    return ButtonRefusal::kNone;
}

bool IsMenuItem(std::string_view menu_item) {
    // The item is mapped to an id and back to a name, which must equal the item ignoring case; an
    // empty name means the item is unknown.
    const std::string_view known = MenuItemName(ActionIdFromMenuItem(menu_item));
    return !known.empty() && EqualIgnoringCase(Utf8ToUtf16(known), Utf8ToUtf16(menu_item));
}

ButtonCommand StartButtonCommand(const ProfileRecord& profile, int slot,
                                 std::string_view menu_item) {
    ButtonCommand command;
    // The id is set before any check, so a refused command still names it.
    command.action_id = ActionIdFromMenuItem(menu_item);
    if (!IsSlot(slot)) {
        command.refusal = ButtonRefusal::kSlotOutOfRange;
        return command;
    }
    if (!KeepsLeftClick(profile, slot, command.action_id)) {
        command.refusal = ButtonRefusal::kNoLeftClick;
        return command;
    }
    const std::uint8_t held = profile.buttons[slot].action_id;
    switch (static_cast<ActionId>(command.action_id)) {
    case ActionId::kShortcut:
        command.dialog = ButtonDialog::kShortcut;
        break;
    case ActionId::kFireClick:
        command.dialog = ButtonDialog::kFireClick;
        break;
    case ActionId::kSelectMacro:
        // A slot that holds a macro may always open the dialog again; its
        // result is checked once more when it is accepted.
        command.dialog = ButtonDialog::kSelectMacro;
        if (!IsMacro(held))
            command.refusal = CheckActionLimit(profile, slot, command.action_id);
        break;
    case ActionId::kSelectGun:
        command.dialog = ButtonDialog::kSelectGun;
        // No held-id exemption is needed here: CheckActionLimit passes when the slot already holds
        // a gun or a colour macro.
        command.refusal = CheckActionLimit(profile, slot, command.action_id);
        break;
    default:
        break;
    }
    return command;
}

void SetEntryAction(ButtonEntry& entry, std::uint8_t action_id) {
    entry.action_id = action_id;
    if (!IsMacro(action_id))
        entry.macro_index = -1;
    if (action_id != ToByte(ActionId::kSelectGun))
        entry.gun_index = -1;
}

// Returns the slots changed, and none for an invalid slot; for slot 3 and id 26 it returns {3,
// TwinSlot(3)}.
std::vector<int> AssignPlainAction(ProfileRecord& profile, int slot, std::uint8_t action_id) {
    if (!IsSlot(slot))
        return {};
    SetEntryAction(profile.buttons[slot], action_id);
    if (action_id != kModeSwitchId)
        return {slot};
    const int twin = TwinSlot(slot);
    SetEntryAction(profile.buttons[twin], action_id);
    return {slot, twin};
}

ButtonLayer ShownLayer(const ProfileRecord& profile) {
    // Any nonzero mode shows the game layer.
    return profile.button_mode == 0 ? ButtonLayer::kOffice : ButtonLayer::kGame;
}

void SetButtonMode(ProfileRecord& profile, ButtonLayer layer) {
    profile.button_mode = static_cast<std::int32_t>(layer);
}

} // namespace mousecfg
