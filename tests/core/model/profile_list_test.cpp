/*
 * Checks the profile list helpers and the walks that keep button entries in step with the macro
 * and gun libraries. AppendFirstProfile adds a default record for a given sensor, named from a
 * base text plus the new count, and chains _N suffixes while a case-insensitive clash remains.
 * ValidProfileIndex falls back to 0 outside the list. The two walks find each button whose macro
 * or gun index matches and either copy the library record in, or reset the button to its slot's
 * default while keeping the index.
 */
#include "common/name_text.h"
#include "library/library_walks.h"
#include "model/profile_defaults.h"
#include "model/profile_list.h"

#include <gtest/gtest.h>

namespace mousecfg {
namespace {

ProfileRecord Named(std::u16string_view name) {
    // A default record for sensor 3335 with only the name changed, so clash tests depend on names
    // alone.
    ProfileRecord record = MakeDefaultRecord(3335);
    WriteName(record.profile_name, name);
    return record;
}

TEST(FirstProfile, IsNamedFromTheTextAndCount) {
    ProfileList profiles;
    // The new profile's index, 0, is returned, and its name is the base text plus the new count,
    // 1.
    EXPECT_EQ(AppendFirstProfile(profiles, 3104, u"Profile"), 0u);
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(ReadName(profiles[0].profile_name), u"Profile1");
    EXPECT_EQ(profiles[0].dpi_value[0], 25); // built for the sensor it was given
}

// With two profiles the count is 3, and profile3 clashes ignoring case, so _1 is added. When
// Profile3_1 is taken too, _2 is chained after the existing suffix rather than replacing it.
TEST(FirstProfile, ClashesChainTheSuffixIgnoringCase) {
    ProfileList profiles{Named(u"a"), Named(u"profile3")};
    AppendFirstProfile(profiles, 3335, u"Profile");
    EXPECT_EQ(ReadName(profiles[2].profile_name), u"Profile3_1");

    ProfileList chained{Named(u"profile3"), Named(u"PROFILE3_1")};
    AppendFirstProfile(chained, 3335, u"Profile");
    EXPECT_EQ(ReadName(chained[2].profile_name), u"Profile3_1_2");
}

TEST(ProfileIndex, OutsideTheListSelectsZero) {
    const ProfileList profiles(2, MakeDefaultRecord(3335));
    // Index 2 in a two-item list and -1 both fall back to 0.
    EXPECT_EQ(ValidProfileIndex(profiles, 1), 1);
    EXPECT_EQ(ValidProfileIndex(profiles, 2), 0);
    EXPECT_EQ(ValidProfileIndex(profiles, -1), 0);
}

MacroRecord Macro(std::u16string_view name, std::uint16_t actions, std::uint16_t loops) {
    // Each macro gets its own action and loop counts and a first action with code 4 and delay 50,
    // which the walk tests look for after copying.
    MacroRecord macro{};
    WriteName(macro.folder_name, u"Folder");
    WriteName(macro.macro_name, name);
    macro.action_count = actions;
    macro.loop_count = loops;
    macro.actions[0] = MacroAction{0, 4, 1, 0, 50, 0, 0, 0};
    return macro;
}

GunRecord Gun(std::u16string_view name, std::uint8_t bullets) {
    // Bullet 1 gets x -5 and delay 20 and the loop byte is 3, values the gun walk checks after
    // copying into the entry's steps and loop count.
    GunRecord gun{};
    WriteName(gun.gun_name, name);
    gun.bullet_count = bullets;
    gun.gun_loop_byte = 3;
    gun.bullets[1] = GunBullet{-5, 7, {0, 0}, 20};
    return gun;
}

// Two profiles; macro 1 sits on office slot 3 of profile 1 and game slot 16 of
// profile 0; gun 0 on office slot 5 of profile 0.
ProfileList Assigned() {
    ProfileList profiles(2, MakeDefaultRecord(3335));
    // Both entries get action 22, macro index 1 and folder Kept; a refresh is expected to leave
    // that folder in place.
    for (auto [profile, slot] : {std::pair{1, 3}, std::pair{0, 16}}) {
        ButtonEntry& entry = profiles[profile].buttons[slot];
        entry.action_id = 22;
        entry.macro_index = 1;
        WriteName(entry.assigned_folder, u"Kept");
    }
    profiles[0].buttons[5].action_id = 121;
    profiles[0].buttons[5].gun_index = 0;
    return profiles;
}

TEST(MacroWalk, RefreshCopiesTheMacroIntoEveryAssignedEntry) {
    ProfileList profiles = Assigned();
    const std::vector<MacroRecord> library{Macro(u"zero", 1, 1), Macro(u"Renamed", 9, 4)};
    // Refresh copies the counts, actions and name from library[1] into both assigned entries.
    EXPECT_TRUE(WithdrawOrRefreshMacro(profiles, library, 1, 1, false));
    for (const ButtonEntry* entry : {&profiles[1].buttons[3], &profiles[0].buttons[16]}) {
        EXPECT_EQ(entry->action_id, 22);
        EXPECT_EQ(entry->event_count, 9);
        EXPECT_EQ(entry->loop_count, 4);
        EXPECT_EQ(entry->macro_actions[0].code, 4);
        EXPECT_EQ(entry->macro_actions[0].delay_ms, 50);
        EXPECT_EQ(ReadName(entry->assigned_name), u"Renamed");
        EXPECT_EQ(ReadName(entry->assigned_folder), u"Kept");
        EXPECT_EQ(entry->macro_index, 1);
    }
    EXPECT_EQ(profiles[1].buttons[4].event_count, 0); // not assigned: untouched
}

TEST(MacroWalk, WithdrawResetsToTheSlotDefaultAndKeepsTheIndex) {
    ProfileList profiles = Assigned();
    const std::vector<MacroRecord> library{Macro(u"a", 1, 1), Macro(u"b", 1, 1)};
    EXPECT_FALSE(WithdrawOrRefreshMacro(profiles, library, 1, 5, true)); // no such profile
    // Withdrawing resets slot 3 to action 4 and slot 16 to action 25, their slot defaults, while
    // macro_index stays 1.
    EXPECT_EQ(profiles[1].buttons[3].action_id, 4);
    EXPECT_EQ(profiles[0].buttons[16].action_id, 25);
    EXPECT_EQ(profiles[1].buttons[3].macro_index, 1);
}

TEST(MacroWalk, MissingLibraryRecordWithdraws) {
    for (const std::vector<MacroRecord>& library :
         {std::vector<MacroRecord>{}, std::vector<MacroRecord>{Macro(u"only", 1, 1)}}) {
        ProfileList profiles = Assigned();
        EXPECT_TRUE(WithdrawOrRefreshMacro(profiles, library, 1, 0, false));
        EXPECT_EQ(profiles[1].buttons[3].action_id, 4);
        EXPECT_EQ(profiles[0].buttons[16].action_id, 25);
    }
}

// -1 is what every entry without a macro or gun holds: a walk over it must not
// reset the buttons the user gave other actions.
TEST(Walks, ANegativeIndexTouchesNoEntry) {
    ProfileList profiles = Assigned();
    // Action 33 with no macro or gun must survive both walks for index -1, withdrawing or not.
    profiles[1].buttons[7].action_id = 33; // copy, nothing assigned
    const std::vector<MacroRecord> macros{Macro(u"a", 1, 1)};
    const std::vector<GunRecord> guns{Gun(u"AK", 12)};
    for (const bool withdrawing : {true, false}) {
        EXPECT_FALSE(WithdrawOrRefreshMacro(profiles, macros, -1, 1, withdrawing));
        EXPECT_FALSE(WithdrawOrRefreshGun(profiles, guns, -1, 1, withdrawing));
    }
    EXPECT_EQ(profiles[1].buttons[7].action_id, 33);
    EXPECT_EQ(profiles[1].buttons[3].action_id, 22);
    EXPECT_EQ(profiles[0].buttons[0].action_id, 1);
    EXPECT_EQ(profiles[0].buttons[0].event_count, 0);
}

TEST(GunWalk, RefreshCopiesAndAMissingRecordChangesNothing) {
    ProfileList profiles = Assigned();
    // With no gun record at index 0, the entry keeps action 121 and gets no copied bullets.
    EXPECT_TRUE(WithdrawOrRefreshGun(profiles, std::vector<GunRecord>{}, 0, 0, false));
    EXPECT_EQ(profiles[0].buttons[5].action_id, 121);
    EXPECT_EQ(profiles[0].buttons[5].event_count, 0);

    const std::vector<GunRecord> library{Gun(u"AK", 12)};
    EXPECT_FALSE(WithdrawOrRefreshGun(profiles, library, 0, 1, false));
    const ButtonEntry& entry = profiles[0].buttons[5];
    // Refresh copies bullet_count into event_count and gun_loop_byte into loop_count.
    EXPECT_EQ(entry.event_count, 12);
    EXPECT_EQ(entry.loop_count, 3);
    EXPECT_EQ(entry.gun_steps[1].x, -5);
    EXPECT_EQ(entry.gun_steps[1].delay_ms, 20);
    EXPECT_EQ(ReadName(entry.assigned_name), u"AK");

    EXPECT_TRUE(WithdrawOrRefreshGun(profiles, library, 0, 0, true));
    // Withdrawing resets slot 5 to its default while gun_index stays 0.
    EXPECT_EQ(profiles[0].buttons[5].action_id, 7); // office slot 5: DPI up
    EXPECT_EQ(profiles[0].buttons[5].gun_index, 0);
}

} // namespace
} // namespace mousecfg
