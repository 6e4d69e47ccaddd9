/*
 * Tests the checks StartButtonCommand makes before any dialog opens. Each layer must keep a left
 * click, plain macros are capped at ten and gun-type slots at three, and slot numbers are
 * range-checked. Other tests cover menu item names mapping to an action id and dialog, mode switch
 * being written to both layers, SetEntryAction dropping library references, and the layer and mode
 * helpers.
 */
#include "model/action_catalogue.h"
#include "model/profile_defaults.h"
#include "settings/button_rules.h"

#include <gtest/gtest.h>
#include <tuple>
#include <utility>
#include <vector>

namespace mousecfg {
namespace {

// Gives every slot from first to last, inclusive, the same id.
std::vector<std::pair<int, int>> Slots(int first, int last, int id) {
    std::vector<std::pair<int, int>> slots;
    for (int slot = first; slot <= last; ++slot)
        slots.emplace_back(slot, id);
    return slots;
}

// A default profile whose listed slots hold other ids.
ProfileRecord ProfileWith(const std::vector<std::pair<int, int>>& ids) {
    // The cases rely on the default record having its only office click on slot 0 and the game
    // layer's only send_gun on slot 16.
    ProfileRecord profile = MakeDefaultRecord(3335);
    for (const auto& [slot, id] : ids)
        profile.buttons[slot].action_id = static_cast<std::uint8_t>(id);
    return profile;
}

struct CommandCase {
    const char* what;
    ProfileRecord profile;
    int slot;
    const char* item;
    ButtonRefusal refusal;
};

TEST(ButtonRules, LeftButtonProtectionAndLimitsBeforeAnyDialog) {
    std::vector<std::pair<int, int>> ten_macros = Slots(1, 10, 22);
    // Two 121 slots and one 57 slot make three gun-type slots; the plain macro on slot 5 serves
    // the case where a macro slot would become a fourth gun.
    std::vector<std::pair<int, int>> three_guns = {{17, 121}, {18, 121}, {19, 57}, {5, 22}};
    std::vector<std::pair<int, int>> ten_and_colour = ten_macros;
    ten_and_colour.emplace_back(12, 57);
    // Item names match regardless of case ("SELECT_MACRO"). Clicks on office slot 14 do not count,
    // while game slots 30 and 31 do. Only the changed slot's layer is checked, the left-click
    // check comes before the limits, and slot 32 is out of range.
    const CommandCase cases[] = {
        {"the only click turned off", ProfileWith({}), 0, "button_off",
         ButtonRefusal::kNoLeftClick},
        {"another slot turned off", ProfileWith({}), 1, "button_off", ButtonRefusal::kNone},
        {"a click on the office wheel slot does not count", ProfileWith({{14, 1}}), 0, "menu",
         ButtonRefusal::kNoLeftClick},
        {"a layer without a click refuses other changes", ProfileWith({{0, 0}}), 14, "button_off",
         ButtonRefusal::kNoLeftClick},
        {"a layer without a click takes one", ProfileWith({{0, 0}}), 5, "click",
         ButtonRefusal::kNone},
        {"game slot 30 counts", ProfileWith({{30, 1}}), 16, "button_off", ButtonRefusal::kNone},
        {"game slot 31 counts", ProfileWith({{31, 25}}), 16, "dpi_up", ButtonRefusal::kNone},
        {"send_gun keeps the layer usable", ProfileWith({{3, 25}}), 0, "menu",
         ButtonRefusal::kNone},
        {"the game layer's only send_gun", ProfileWith({}), 16, "shortcut",
         ButtonRefusal::kNoLeftClick},
        {"the other layer is not checked", ProfileWith({{16, 0}}), 5, "dpi_up",
         ButtonRefusal::kNone},
        {"an eleventh plain macro", ProfileWith(ten_macros), 11, "select_macro",
         ButtonRefusal::kMacroLimit},
        {"a macro slot opens its dialog again", ProfileWith(ten_macros), 3, "select_macro",
         ButtonRefusal::kNone},
        {"a colour macro slot opens the macro dialog", ProfileWith(ten_and_colour), 12,
         "SELECT_MACRO", ButtonRefusal::kNone},
        {"a fourth gun-type slot", ProfileWith(three_guns), 20, "select_gun",
         ButtonRefusal::kGunLimit},
        {"a macro slot cannot become a fourth gun", ProfileWith(three_guns), 5, "select_gun",
         ButtonRefusal::kGunLimit},
        {"a colour macro slot switches to a gun", ProfileWith(three_guns), 19, "select_gun",
         ButtonRefusal::kNone},
        {"the protection comes before the limit", ProfileWith(three_guns), 16, "select_gun",
         ButtonRefusal::kNoLeftClick},
        {"no slot 32", ProfileWith({}), 32, "click", ButtonRefusal::kSlotOutOfRange},
    };
    for (const CommandCase& c : cases)
        EXPECT_EQ(StartButtonCommand(c.profile, c.slot, c.item).refusal, c.refusal) << c.what;
}

TEST(ButtonRules, MenuItemsGiveTheirIdAndDialog) {
    const ProfileRecord profile = ProfileWith({});
    // An unknown item comes back as id 1 with no dialog, and IsMenuItem rejects it; Juji items
    // stop at 9.
    const std::tuple<const char*, int, ButtonDialog> rows[] = {
        {"Shortcut", 21, ButtonDialog::kShortcut},
        {"fire_click", 10, ButtonDialog::kFireClick},
        {"select_macro", 22, ButtonDialog::kSelectMacro},
        {"select_gun", 121, ButtonDialog::kSelectGun},
        {"JUJI_3", 85, ButtonDialog::kNone},
        {"no_such_item", 1, ButtonDialog::kNone},
    };
    for (const auto& [item, id, dialog] : rows) {
        const ButtonCommand command = StartButtonCommand(profile, 5, item);
        EXPECT_EQ(command.action_id, id) << item;
        EXPECT_EQ(command.dialog, dialog) << item;
    }
    EXPECT_TRUE(IsMenuItem("Juji_9"));
    EXPECT_FALSE(IsMenuItem("juji_10"));
    EXPECT_FALSE(IsMenuItem("no_such_item"));
}

TEST(ButtonRules, ModeSwitchIsWrittenToBothLayers) {
    for (const auto& [slot, twin] : {std::pair{3, 19}, std::pair{19, 3}, std::pair{0, 16}}) {
        // Slot 1 gets a second click so that turning slot 0 into a mode switch passes the
        // left-click check.
        ProfileRecord profile = ProfileWith({{1, 1}});
        ASSERT_EQ(StartButtonCommand(profile, slot, "mode_switch").refusal, ButtonRefusal::kNone);
        // The twin sits 16 slots away in the other layer, and both slots are returned as changed.
        EXPECT_EQ(AssignPlainAction(profile, slot, 26), (std::vector<int>{slot, twin}));
        EXPECT_EQ(profile.buttons[slot].action_id, 26);
        EXPECT_EQ(profile.buttons[twin].action_id, 26);
    }
    ProfileRecord profile = ProfileWith({});
    // A plain action is written only to its own slot; its twin, slot 23, stays 0.
    EXPECT_EQ(AssignPlainAction(profile, 7, 7), std::vector<int>{7});
    EXPECT_EQ(profile.buttons[23].action_id, 0);
}

TEST(ButtonRules, AnotherActionDropsTheLibraryReferencesItNoLongerUses) {
    struct Row {
        int id;
        int macro_index;
        int gun_index;
    };
    // A macro index survives only for 22 and 57, a gun index only for 121; every other id resets
    // both to -1.
    const Row rows[] = {{7, -1, -1}, {22, 3, -1}, {57, 3, -1}, {121, -1, 2}, {21, -1, -1}};
    for (const Row& row : rows) {
        ButtonEntry entry{};
        entry.macro_index = 3;
        entry.gun_index = 2;
        SetEntryAction(entry, static_cast<std::uint8_t>(row.id));
        EXPECT_EQ(entry.action_id, row.id);
        EXPECT_EQ(entry.macro_index, row.macro_index) << row.id;
        EXPECT_EQ(entry.gun_index, row.gun_index) << row.id;
    }
}

TEST(ButtonRules, LayersAndMode) {
    EXPECT_EQ(LayerOfSlot(15), ButtonLayer::kOffice);
    EXPECT_EQ(LayerOfSlot(16), ButtonLayer::kGame);
    ProfileRecord profile = ProfileWith({});
    SetButtonMode(profile, ButtonLayer::kGame);
    EXPECT_EQ(profile.button_mode, 1);
    profile.button_mode = 7; // any non-zero value shows the game layer
    EXPECT_EQ(ShownLayer(profile), ButtonLayer::kGame);
}

} // namespace
} // namespace mousecfg
