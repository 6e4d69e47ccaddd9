/*
 * Checks the action catalogue in three ways. Menu item names map to action ids without regard to
 * case, and unknown, empty or out-of-range juji names give id 1. Each listed id yields a fixed
 * four-byte device pattern, while ids 84 and 255 yield zeros. ActionCaption turns a button entry
 * into a label that is either a language key for later lookup (second field true) or finished text
 * built through the Lookup function passed in (false).
 */
#include "common/name_text.h"
#include "model/action_catalogue.h"
#include "model/profile_defaults.h"

#include <gtest/gtest.h>
#include <map>

namespace mousecfg {
namespace {

TEST(ActionCatalogue, MenuItemsMapToIdsIgnoringCase) {
    // juji_10 and juji_0 fall outside the numbered ids and, like nonsense and the empty name, give
    // 1, the same id as click.
    const std::pair<const char*, int> rows[] = {
        {"click", 1},      {"JUJI_3", 85},        {"juji_2", 83},       {"juji_10", 1},
        {"juji_0", 1},     {"select_all", 40},    {"Select_Macro", 22}, {"select_gun", 121},
        {"button_off", 0}, {"report_cycle", 112}, {"juji", 113},        {"nonsense", 1},
        {"", 1},
    };
    for (const auto& [name, id] : rows) {
        EXPECT_EQ(ActionIdFromMenuItem(name), id) << name;
    }
}

TEST(ActionCatalogue, BaseDeviceBytes) {
    const std::pair<int, DeviceBytes> rows[] = {
        {1, {0x01, 0x00, 0xF0, 0x00}},
        {9, {0x0A, 0xF0, 0x32, 0x02}},
        {22, {0x09, 0x00, 0x00, 0x00}},
        {44, {0x00, 0x08, 0x07, 0x00}},
        {64, {0x03, 0x00, 0x83, 0x01}},
        {82, {0x07, 0x00, 0x04, 0x02}},
        {113, {0x07, 0x00, 0x04, 0x02}},
        {91, {0x07, 0x00, 0x04, 0x0A}},
        {13, {0x04, 0x00, 0x03, 0x00}},
        {14, {0x04, 0x00, 0x04, 0x00}},
        {24, {0x06, 0x00, 0x00, 0x00}},
        {39, {0x00, 0x01, 0x1D, 0x00}},
        {116, {0x08, 0x00, 0x03, 0x00}},
        {84, {0, 0, 0, 0}},
        {255, {0, 0, 0, 0}},
    };
    for (const auto& [id, bytes] : rows) {
        EXPECT_EQ(BaseDeviceBytes(static_cast<std::uint8_t>(id)), bytes) << "id " << id;
    }
}

// Language texts as a language file might hold them.
std::string Lookup(std::string_view key) {
    // A key the table lacks comes back as the key with a question mark appended, so a caption that
    // asks for an unexpected key shows plainly in a failed comparison.
    static const std::map<std::string_view, std::string> kTexts{
        {"ctrl_text", "Ctrl"},
        {"shift_text", "Shift"},
        {"alt_text", "Alt"},
        {"win_text", "Win"},
        {"key_A", "A"},
        {"set_macro_text", "Macro:"},
        {"set_left_macro_text", "Left macro:"},
        {"set_gun_text", "Gun:"},
        {"juji_text", "Sniper"},
    };
    const auto found = kTexts.find(key);
    return found == kTexts.end() ? std::string(key) + "?" : found->second;
}

// Starts from button 0 of a default record for sensor 3335 so every other field holds a realistic
// value; only the action id changes.
ButtonEntry Entry(std::uint8_t id) {
    ButtonEntry entry = MakeDefaultRecord(3335).buttons[0];
    entry.action_id = id;
    return entry;
}

TEST(ActionCaption, FixedCaptionsAreLanguageKeys) {
    EXPECT_EQ(ActionCaption(Entry(7), Lookup), (LabelText{"dpi_up_text", true}));
    EXPECT_EQ(ActionCaption(Entry(113), Lookup), (LabelText{"juji_text", true}));
    EXPECT_EQ(ActionCaption(Entry(0), Lookup), (LabelText{"button_off_text", true}));
    // Ids 39, 116, 84 and 200 all give the click_text key, even though 39 and 116 have nonzero
    // base bytes above.
    for (int id : {39, 116, 84, 200}) {
        EXPECT_EQ(ActionCaption(Entry(static_cast<std::uint8_t>(id)), Lookup),
                  (LabelText{"click_text", true}))
            << id;
    }
}

TEST(ActionCaption, ShortcutListsModifiersInOrder) {
    ButtonEntry entry = Entry(21);
    entry.shortcut_key = 4;
    EXPECT_EQ(ActionCaption(entry, Lookup), (LabelText{"A", false}));
    // 0x05 sets bits 0 and 2 and gives Ctrl+Alt, and 0x0F gives all four in the order Ctrl, Shift,
    // Alt, Win, so bit 0 is Ctrl, bit 1 Shift, bit 2 Alt and bit 3 Win.
    entry.shortcut_modifiers = 0x05;
    EXPECT_EQ(ActionCaption(entry, Lookup).text, "Ctrl+Alt+A");
    entry.shortcut_modifiers = 0x0F;
    EXPECT_EQ(ActionCaption(entry, Lookup).text, "Ctrl+Shift+Alt+Win+A");
    entry.shortcut_modifiers = 0;
    entry.shortcut_key = 50; // shows its own text, not a language key
    EXPECT_EQ(ActionCaption(entry, Lookup).text, "\xEF\xBF\xA5");
}

TEST(ActionCaption, AssignedMacroAndGunShowFolderAndName) {
    ButtonEntry entry = Entry(22);
    WriteName(entry.assigned_folder, u"Games");
    WriteName(entry.assigned_name, u"Combo é");
    // The caption is the kind's language text, then folder, a dash and name, as finished text; ids
    // 22, 57 and 121 differ only in the leading text.
    EXPECT_EQ(ActionCaption(entry, Lookup), (LabelText{"Macro:Games-Combo é", false}));
    entry.action_id = 57;
    EXPECT_EQ(ActionCaption(entry, Lookup).text, "Left macro:Games-Combo é");
    entry.action_id = 121;
    EXPECT_EQ(ActionCaption(entry, Lookup).text, "Gun:Games-Combo é");
    WriteName(entry.assigned_folder, u"");
    entry.action_id = 22;
    // An empty folder still leaves the dash before the name.
    EXPECT_EQ(ActionCaption(entry, Lookup).text, "Macro:-Combo é");
}

TEST(ActionCaption, NumberedJujiCarryTheirSuffix) {
    // Ids 82, 85 and 91 append 200, 400 and 1000 to the looked-up juji_text, so the result is
    // finished text, not a key.
    EXPECT_EQ(ActionCaption(Entry(82), Lookup), (LabelText{"Sniper-200", false}));
    EXPECT_EQ(ActionCaption(Entry(85), Lookup).text, "Sniper-400");
    EXPECT_EQ(ActionCaption(Entry(91), Lookup).text, "Sniper-1000");
}

} // namespace
} // namespace mousecfg
