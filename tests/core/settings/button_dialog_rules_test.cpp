/*
 * Tests the rules behind the button dialogs. They cover the start values each dialog reads from a
 * button entry, converting shortcut modifier bits to flags and back, and parsing shortcuts from
 * text. They also cover reading and clamping the fire-click numbers, and the macro and gun
 * selections, which either fill a profile's button entry or refuse and leave the profile unchanged
 * byte for byte. Helpers build a fully filled entry, library records and profiles with a chosen
 * number of macro and gun slots, and each case checks the entry fields the rules set.
 */
#include "common/name_text.h"
#include "model/profile_defaults.h"
#include "settings/button_dialog_rules.h"
#include "settings/button_shortcut_text.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace mousecfg {
namespace {

// Compares whole records with memcmp, padding included, so a refused change is shown to have
// written nothing at all.
bool SameBytes(const ProfileRecord& a, const ProfileRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Starts from slot 5 of the default record and fills every dialog field with a distinct
// non-default value, so each start function's output shows which fields it read for the given id.
ButtonEntry EntryHolding(int id) {
    ButtonEntry entry = MakeDefaultRecord(3335).buttons[5];
    entry.action_id = static_cast<std::uint8_t>(id);
    entry.shortcut_modifiers = 5;
    entry.shortcut_key = 14;
    entry.fire_click_times = 9;
    entry.fire_click_delay = 40;
    entry.macro_index = 1;
    entry.gun_index = 1;
    entry.macro_mode = 2;
    entry.assign_color = 0x00FF00;
    return entry;
}

// A start function takes the stored values only when the id fits its dialog: 21 for shortcut, 10
// for fire click, 22 or 57 for macro (57 sets left_macro and keeps the colour), 121 or 57 for gun.
// Otherwise the expected results are fixed values such as {0, 2} or index -1 with colour 0xFF.
TEST(ButtonDialogRules, StartValuesComeFromASlotOfTheSameKindOnly) {
    EXPECT_EQ(ShortcutStart(EntryHolding(21)), (ShortcutChoice{5, 14}));
    EXPECT_EQ(ShortcutStart(EntryHolding(7)), (ShortcutChoice{0, 0}));
    EXPECT_EQ(FireClickStart(EntryHolding(10)), (FireClickChoice{9, 40}));
    EXPECT_EQ(FireClickStart(EntryHolding(21)), (FireClickChoice{0, 2}));
    EXPECT_EQ(MacroSelectionStart(EntryHolding(57)), (MacroChoice{1, 2, true, 0x00FF00}));
    EXPECT_EQ(MacroSelectionStart(EntryHolding(22)), (MacroChoice{1, 2, false, 0xFF}));
    EXPECT_EQ(MacroSelectionStart(EntryHolding(121)), (MacroChoice{-1, 0, false, 0xFF}));
    EXPECT_EQ(GunSelectionStart(EntryHolding(121)), (GunChoice{1, 2, 0x00FF00}));
    EXPECT_EQ(GunSelectionStart(EntryHolding(57)), (GunChoice{1, 2, 0x00FF00}));
    EXPECT_EQ(GunSelectionStart(EntryHolding(22)), (GunChoice{-1, 0, 0xFF}));
}

TEST(ButtonDialogRules, ShortcutFlagsAndResult) {
    // 5 is binary 0101, so flags 0 and 2 are set; going back, flags 0, 1 and 3 give 1 + 2 + 8 =
    // 0x0B.
    EXPECT_EQ(ModifierFlags(5), (std::array<bool, 4>{true, false, true, false}));
    EXPECT_EQ(ModifierBits({true, true, false, true}), 0x0B);
    ButtonEntry entry = EntryHolding(22);
    // The entry held a macro (id 22); applying a shortcut switches it to 21 and drops the macro
    // reference to -1.
    ApplyShortcut(entry, {3, 14});
    EXPECT_EQ(entry.action_id, 21);
    EXPECT_EQ(entry.shortcut_modifiers, 3);
    EXPECT_EQ(entry.shortcut_key, 14);
    EXPECT_EQ(entry.macro_index, -1);
}

TEST(ButtonDialogRules, FireClickFieldsAreReadAndCorrected) {
    // Leading blanks and one sign are accepted and reading stops at the first non-digit; text with
    // no digits reads as 0.
    const std::pair<const char16_t*, long long> numbers[] = {
        {u"12ab", 12}, {u"abc", 0}, {u" -5", -5}, {u"+7", 7}, {u"", 0}, {u"300", 300}};
    for (const auto& [text, value] : numbers)
        EXPECT_EQ(LeadingNumber(text), value);
    // Overflowing input is only required to come out above 255, which is enough for both clamps to
    // cap it.
    EXPECT_GT(LeadingNumber(u"99999999999999999999999"), 255);

    // Times clamp to 0..255 but delay to 1..255, so -5 and 0 give a times of 0 and a delay of 1.
    const std::tuple<long long, int, int> clamps[] = {{-5, 0, 1}, {0, 0, 1},       {1, 1, 1},
                                                      {7, 7, 7},  {255, 255, 255}, {300, 255, 255}};
    for (const auto& [typed, times, delay] : clamps) {
        EXPECT_EQ(ClampFireClickTimes(typed), times) << typed;
        EXPECT_EQ(ClampFireClickDelay(typed), delay) << typed;
    }
    ButtonEntry entry = EntryHolding(1);
    // Applying runs both clamps: 300 becomes 255 times, a delay of 0 becomes 1, and the id becomes
    // 10.
    ApplyFireClick(entry, {300, 0});
    EXPECT_EQ(entry.action_id, 10);
    EXPECT_EQ(entry.fire_click_times, 255);
    EXPECT_EQ(entry.fire_click_delay, 1);
}

// An empty name marks a folder record; each action gets key byte 4 + i so the copied action block
// can be matched with memcmp, and loop count 4 is checked on the entry later.
MacroRecord Macro(std::u16string_view folder, std::u16string_view name, int actions) {
    MacroRecord record{};
    WriteName(record.folder_name, folder);
    WriteName(record.macro_name, name);
    record.is_folder = name.empty() ? 1 : 0;
    record.loop_count = 4;
    record.action_count = static_cast<std::uint16_t>(actions);
    for (int i = 0; i < actions; ++i)
        record.actions[i] = {0, static_cast<std::uint8_t>(4 + i), 1, 0, 50, 0, 0, 0};
    return record;
}

// A profile with `plain` plain macros on slots 1.. and `gun_types` guns on
// slots 17.. (slot 12 stays free in both layers).
ProfileRecord ProfileWithAssigned(int plain, int gun_types) {
    ProfileRecord profile = MakeDefaultRecord(3335);
    for (int i = 0; i < plain; ++i)
        profile.buttons[1 + i + (i >= 11 ? 1 : 0)].action_id = 22;
    for (int i = 0; i < gun_types; ++i)
        profile.buttons[17 + i].action_id = 121;
    return profile;
}

TEST(ButtonDialogRules, AMacroResultIsCheckedBeforeTheEntryTakesIt) {
    const std::vector<MacroRecord> macros = {Macro(u"Games", u"", 0), Macro(u"Games", u"Reload", 3),
                                             Macro(u"Games", u"Empty", 0)};
    struct Case {
        const char* what;
        ProfileRecord profile;
        int slot_id; // what slot 12 holds before
        MacroChoice choice;
        ButtonRefusal refusal;
        int id;
    };
    // Index 9 is past the three records, index 0 is the folder record and index 2 has no actions.
    // The limit cases show that a colour macro counts as a gun type, that turning a 57 plain
    // counts as a new plain macro, and that re-choosing a plain macro on a slot already plain is
    // accepted even with eleven others.
    const Case cases[] = {
        {"a plain macro", ProfileWithAssigned(0, 0), 0, {1, 1, false, 0x00FF00}, {}, 22},
        {"a colour macro", ProfileWithAssigned(0, 0), 0, {1, 1, true, 0x00FF00}, {}, 57},
        {"no macro chosen",
         ProfileWithAssigned(0, 0),
         0,
         {-1, 0, false, 0xFF},
         ButtonRefusal::kNothingChosen,
         0},
        {"beyond the library",
         ProfileWithAssigned(0, 0),
         0,
         {9, 0, false, 0xFF},
         ButtonRefusal::kNothingChosen,
         0},
        {"a folder record",
         ProfileWithAssigned(0, 0),
         0,
         {0, 0, false, 0xFF},
         ButtonRefusal::kNothingChosen,
         0},
        {"a macro without actions",
         ProfileWithAssigned(0, 0),
         0,
         {2, 0, false, 0xFF},
         ButtonRefusal::kEmptyMacro,
         0},
        {"a colour macro beyond three guns",
         ProfileWithAssigned(0, 3),
         22,
         {1, 0, true, 0xFF},
         ButtonRefusal::kGunLimit,
         22},
        {"a colour macro turned plain beyond ten",
         ProfileWithAssigned(10, 0),
         57,
         {1, 0, false, 0xFF},
         ButtonRefusal::kMacroLimit,
         57},
        {"a plain macro stays plain with eleven",
         ProfileWithAssigned(11, 0),
         22,
         {1, 0, false, 0xFF},
         {},
         22},
    };
    for (const Case& c : cases) {
        ProfileRecord profile = c.profile;
        ButtonEntry& entry = profile.buttons[12];
        entry.action_id = static_cast<std::uint8_t>(c.slot_id);
        // A gun index and a long old name are planted so success can be seen to reset gun_index to
        // -1 and overwrite the whole name.
        entry.gun_index = 4;
        WriteName(entry.assigned_name, u"A much longer old name");
        const ProfileRecord before = profile;
        EXPECT_EQ(ApplyMacroSelection(profile, 12, macros, c.choice), c.refusal) << c.what;
        // On refusal the id must stay what slot 12 held, which is why each refused case lists an
        // id equal to slot_id.
        EXPECT_EQ(entry.action_id, c.id) << c.what;
        if (c.refusal != ButtonRefusal::kNone) {
            EXPECT_TRUE(SameBytes(profile, before)) << c.what;
            continue;
        }
        EXPECT_EQ(entry.macro_index, 1);
        EXPECT_EQ(entry.macro_mode, c.choice.mode);
        EXPECT_EQ(entry.assign_color, c.choice.left_macro ? 0x00FF00u : 0xFFu) << c.what;
        // The event count comes from the macro's three actions and the loop count from its record
        // value of 4.
        EXPECT_EQ(entry.event_count, 3);
        EXPECT_EQ(entry.loop_count, 4);
        EXPECT_EQ(entry.gun_index, -1);
        EXPECT_EQ(ReadName(entry.assigned_folder), u"Games");
        EXPECT_EQ(ReadName(entry.assigned_name), u"Reload");
        // "Reload" fills positions 0..5 with its terminator at 6; position 7 would still hold a
        // letter of the old name if only the new text had been copied.
        EXPECT_EQ(entry.assigned_name[7], u'\0') << "no rest of the old name";
        EXPECT_EQ(std::memcmp(entry.macro_actions, macros[1].actions, sizeof entry.macro_actions),
                  0);
    }
}

// Each bullet holds {i, -i, ...} so the copied steps differ per row; gun_loop_byte 7 is expected
// as the entry's loop count.
GunRecord Gun(std::u16string_view folder, std::u16string_view name, int bullets) {
    GunRecord record{};
    WriteName(record.folder_name, folder);
    WriteName(record.gun_name, name);
    record.is_folder = name.empty() ? 1 : 0;
    record.bullet_count = static_cast<std::uint8_t>(bullets);
    record.gun_loop_byte = 7;
    for (int i = 0; i < bullets; ++i)
        record.bullets[i] = {i, -i, {0, 0}, 100};
    return record;
}

TEST(ButtonDialogRules, AGunResultCopiesTheGun) {
    const std::vector<GunRecord> guns = {Gun(u"Rifles", u"", 0), Gun(u"Rifles", u"ak", 5)};
    ProfileRecord profile = ProfileWithAssigned(0, 0);
    profile.buttons[12].action_id = 22;
    profile.buttons[12].macro_index = 6;
    EXPECT_EQ(ApplyGunSelection(profile, 12, guns, {1, 2, 0xFFFF0000}), ButtonRefusal::kNone);
    const ButtonEntry& entry = profile.buttons[12];
    EXPECT_EQ(entry.action_id, 121);
    EXPECT_EQ(entry.gun_index, 1);
    EXPECT_EQ(entry.macro_index, -1);
    EXPECT_EQ(entry.macro_mode, 2);
    EXPECT_EQ(entry.assign_color, 0x00FF0000u) << "byte 3 of a stored colour is zero";
    EXPECT_EQ(entry.event_count, 5);
    EXPECT_EQ(entry.loop_count, 7);
    EXPECT_EQ(ReadName(entry.assigned_folder), u"Rifles");
    EXPECT_EQ(ReadName(entry.assigned_name), u"ak");
    EXPECT_EQ(std::memcmp(entry.gun_steps, guns[1].bullets, sizeof entry.gun_steps), 0);

    // Index -1 chooses nothing, 0 is the folder record and 2 is past the two records; each is
    // refused on slot 3 with no byte changed.
    for (const std::int32_t index : {-1, 0, 2}) {
        const ProfileRecord before = profile;
        EXPECT_EQ(ApplyGunSelection(profile, 3, guns, {index, 0, 0xFF}),
                  ButtonRefusal::kNothingChosen);
        EXPECT_TRUE(SameBytes(profile, before)) << index;
    }
    // Slots 17..19 already hold three guns, so slot 12 cannot add a fourth, while slot 18 is one
    // of them and may be reassigned.
    ProfileRecord full = ProfileWithAssigned(0, 3);
    EXPECT_EQ(ApplyGunSelection(full, 12, guns, {1, 0, 0xFF}), ButtonRefusal::kGunLimit);
    EXPECT_EQ(ApplyGunSelection(full, 18, guns, {1, 0, 0xFF}), ButtonRefusal::kNone);
}

TEST(ButtonDialogRules, ShortcutsWrittenAsText) {
    const std::pair<const char*, ShortcutChoice> good[] = {
        {"ctrl+shift+k", {3, 14}}, {"alt+f4", {4, 61}},
        {"win+e", {8, 8}},         {"Control+Alt+Delete", {5, 76}},
        {"CTRL+Num_+", {1, 87}},   {"shift+-", {2, 45}},
        {"page up", {0, 75}},      {"PageDown", {0, 78}},
        {"super+escape", {8, 41}}, {"k", {0, 14}},
        {"ctrl+lshift", {1, 225}}, {"l_button", {0, 240}},
    };
    // Names match regardless of case and accept aliases (control/ctrl, super/win, "page
    // up"/PageDown). The expected values imply modifier bits ctrl 1, shift 2, alt 4 and win 8. The
    // last '+' of "Num_+" and the '-' after "shift+" are read as keys, not separators, and a named
    // side modifier such as lshift counts as the key.
    for (const auto& [text, choice] : good) {
        const auto parsed = ParseShortcutText(text);
        ASSERT_TRUE(parsed) << text << ": " << parsed.error();
        EXPECT_EQ(*parsed, choice) << text;
    }
    // Refused: empty text, a trailing plus, a modifier with no key, an unknown name and a key
    // beyond the table such as f13.
    for (const char* bad : {"", "ctrl+", "ctrl", "ctrl+foo", "f13"})
        EXPECT_FALSE(ParseShortcutText(bad)) << bad;
}

} // namespace
} // namespace mousecfg
