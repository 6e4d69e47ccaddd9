/*
 * Works out each button dialog's start values from a ButtonEntry and writes an accepted result
 * back into it. Every apply path ends in SetEntryAction, which sets the action id and resets to -1
 * whichever of the macro and gun indices the new id does not use. The selection paths run all
 * their checks (slot, chosen item, limits) before touching the entry, so a refusal leaves it
 * unchanged.
 */
#include "settings/button_dialog_rules.h"

#include "common/name_text.h"
#include "model/action_catalogue.h"

#include <algorithm>
#include <iterator>

namespace mousecfg {
namespace {

constexpr std::uint32_t kRed = 0xFF; // stored form: red in byte 0

bool Holds(const ButtonEntry& entry, ActionId id) {
    return entry.action_id == ToByte(id);
}

std::int32_t ClampMode(std::int32_t mode) {
    return std::clamp(mode, 0, kRepeatModeCount - 1);
}

// Null for a negative index (the choices' -1 default), an index past the end, or a folder record,
// so each of these is refused as nothing chosen.
template <class Record>
const Record* ItemAt(const RecordList<Record>& library, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= library.size())
        return nullptr;
    const Record& record = library[static_cast<std::size_t>(index)];
    return record.is_folder != 0 ? nullptr : &record;
}

// A copied name field is cleared first, so nothing of the old name stays
// behind its terminator.
void CopyNameField(char16_t (&to)[kNameUnits], const char16_t (&from)[kNameUnits]) {
    std::fill(std::begin(to), std::end(to), u'\0');
    const std::u16string name = ReadName(from);
    WriteName(to, name);
}

} // namespace

ShortcutChoice ShortcutStart(const ButtonEntry& entry) {
    if (!Holds(entry, ActionId::kShortcut))
        return {};
    return {entry.shortcut_modifiers, entry.shortcut_key};
}

// Only the four known bits are read, so ModifierBits(ModifierFlags(0x15)) gives 0x05 (Ctrl and
// Alt), and the 0x10 bit is dropped.
std::array<bool, 4> ModifierFlags(std::uint8_t modifiers) {
    std::array<bool, 4> flags{};
    for (std::size_t i = 0; i < flags.size(); ++i)
        flags[i] = (modifiers & kShortcutModifierBits[i]) != 0;
    return flags;
}

std::uint8_t ModifierBits(const std::array<bool, 4>& flags) {
    std::uint8_t bits = 0;
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (flags[i])
            bits |= kShortcutModifierBits[i];
    return bits;
}

void ApplyShortcut(ButtonEntry& entry, ShortcutChoice choice) {
    entry.shortcut_modifiers = choice.modifiers;
    entry.shortcut_key = choice.key;
    // The choice is stored unchecked; SetEntryAction then sets both library indices to -1, since a
    // shortcut uses neither.
    SetEntryAction(entry, ToByte(ActionId::kShortcut));
}

FireClickChoice FireClickStart(const ButtonEntry& entry) {
    if (!Holds(entry, ActionId::kFireClick))
        return {};
    return {entry.fire_click_times, entry.fire_click_delay};
}

// Taking long long lets a wide value clamp instead of wrapping in int: 300 gives 255 and -5 gives
// 0; for the delay, 0 gives 1.
int ClampFireClickTimes(long long times) {
    return static_cast<int>(std::clamp<long long>(times, 0, kFireClickMax));
}

int ClampFireClickDelay(long long delay) {
    return static_cast<int>(std::clamp<long long>(delay, kFireClickMinDelay, kFireClickMax));
}

void ApplyFireClick(ButtonEntry& entry, FireClickChoice choice) {
    entry.fire_click_times = ClampFireClickTimes(choice.times);
    entry.fire_click_delay = ClampFireClickDelay(choice.delay);
    SetEntryAction(entry, ToByte(ActionId::kFireClick));
}

MacroChoice MacroSelectionStart(const ButtonEntry& entry) {
    const bool left = Holds(entry, ActionId::kSelectLeftMacro);
    if (!left && !Holds(entry, ActionId::kSelectMacro))
        return {};
    // Only the colour-carrying id reads the stored colour; a plain macro reports kRed whatever its
    // entry holds.
    return {entry.macro_index, entry.macro_mode, left, left ? entry.assign_color : kRed};
}

ButtonRefusal ApplyMacroSelection(ProfileRecord& profile, int slot,
                                  const RecordList<MacroRecord>& macros,
                                  const MacroChoice& choice) {
    if (!IsSlot(slot))
        return ButtonRefusal::kSlotOutOfRange;
    // The checks run in this order: a missing item is reported before an empty macro, and both
    // before the limits.
    const MacroRecord* macro = ItemAt(macros, choice.macro_index);
    if (macro == nullptr)
        return ButtonRefusal::kNothingChosen;
    if (macro->action_count == 0)
        return ButtonRefusal::kEmptyMacro;
    const std::uint8_t id =
        ToByte(choice.left_macro ? ActionId::kSelectLeftMacro : ActionId::kSelectMacro);
    if (const ButtonRefusal limit = CheckActionLimit(profile, slot, id);
        limit != ButtonRefusal::kNone)
        return limit;

    ButtonEntry& entry = profile.buttons[slot];
    entry.macro_index = choice.macro_index;
    entry.macro_mode = ClampMode(choice.mode);
    // The count is capped at the size of the action array, but the array is copied whole, actions
    // past the count included.
    entry.event_count = std::min<std::uint16_t>(macro->action_count, kMacroActionCount);
    CopyNameField(entry.assigned_folder, macro->folder_name);
    CopyNameField(entry.assigned_name, macro->macro_name);
    std::copy(std::begin(macro->actions), std::end(macro->actions),
              std::begin(entry.macro_actions));
    entry.loop_count = macro->loop_count;
    // The top byte is dropped, so 0xFF123456 is stored as 0x00123456; a plain macro always stores
    // kRed.
    entry.assign_color = choice.left_macro ? choice.color & 0xFFFFFFu : kRed;
    // This runs last, so the macro_index set above survives while gun_index is reset to -1.
    SetEntryAction(entry, id);
    return ButtonRefusal::kNone;
}

GunChoice GunSelectionStart(const ButtonEntry& entry) {
    // A colour macro written by ApplyMacroSelection has gun_index -1, so the dialog opens with no
    // gun but with that entry's mode and colour.
    if (!Holds(entry, ActionId::kSelectGun) && !Holds(entry, ActionId::kSelectLeftMacro))
        return {};
    return {entry.gun_index, entry.macro_mode, entry.assign_color};
}

ButtonRefusal ApplyGunSelection(ProfileRecord& profile, int slot, const RecordList<GunRecord>& guns,
                                const GunChoice& choice) {
    if (!IsSlot(slot))
        return ButtonRefusal::kSlotOutOfRange;
    const GunRecord* gun = ItemAt(guns, choice.gun_index);
    if (gun == nullptr)
        return ButtonRefusal::kNothingChosen;
    // The id is always the gun one, even over a colour macro; CheckActionLimit lets that pass,
    // since both count as gun-type.
    const std::uint8_t id = ToByte(ActionId::kSelectGun);
    if (const ButtonRefusal limit = CheckActionLimit(profile, slot, id);
        limit != ButtonRefusal::kNone)
        return limit;

    ButtonEntry& entry = profile.buttons[slot];
    entry.macro_mode = ClampMode(choice.mode);
    entry.gun_index = choice.gun_index;
    entry.assign_color = choice.color & 0xFFFFFFu;
    // The count is capped like the macro count; the final SetEntryAction resets macro_index to -1.
    entry.event_count = std::min<std::uint16_t>(gun->bullet_count, kGunBulletCount);
    CopyNameField(entry.assigned_name, gun->gun_name);
    CopyNameField(entry.assigned_folder, gun->folder_name);
    std::copy(std::begin(gun->bullets), std::end(gun->bullets), std::begin(entry.gun_steps));
    entry.loop_count = gun->gun_loop_byte;
    SetEntryAction(entry, id);
    return ButtonRefusal::kNone;
}

} // namespace mousecfg
