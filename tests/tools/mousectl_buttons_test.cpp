// mousectl set mode, set button and buttons, run as a script runs them: each
// command's line, the bytes it leaves in profile.bin, and refusals that print
// why and change nothing.

#include "model/record_file.h"
#include "tools/mousectl_fixture.h"

#include <fstream>
#include <sstream>

namespace mousecfg::testing {
namespace {

class MousectlButtons : public MousectlTest {
  protected:
    void SetUp() override {
        MousectlTest::SetUp();
        fs::create_directories(home_.path() / "Data");
        // macro.bin gets folder Games at index 0, Reload at 1 with two actions and loop 3, and
        // Empty at 2; Folder gives each record the folder name, and the items then clear
        // is_folder.
        MacroRecord folder = Folder<MacroRecord>(u"Games");
        MacroRecord reload = Folder<MacroRecord>(u"Games");
        reload.is_folder = 0;
        WriteName(reload.macro_name, u"Reload");
        reload.action_count = 2;
        reload.loop_count = 3;
        reload.actions[0] = {0, 4, 1, 0, 30, 0, 0, 0};
        reload.actions[1] = {0, 4, 2, 0, 30, 0, 0, 0};
        // Empty copies Reload, so it differs only in name and its action count of 0, which the
        // refusal test relies on.
        MacroRecord empty = reload;
        WriteName(empty.macro_name, u"Empty");
        empty.action_count = 0;
        const std::vector<MacroRecord> macros = {folder, reload, empty};
        WriteFileBytes(home_.path() / "Data" / "macro.bin", BytesFromRecords(std::span(macros)));
        // gun.bin gets folder Rifles at index 0 and gun ak at 1 with 4 bullets and loop byte 9.
        GunRecord rifles = Folder<GunRecord>(u"Rifles");
        GunRecord ak = rifles;
        ak.is_folder = 0;
        WriteName(ak.gun_name, u"ak");
        ak.bullet_count = 4;
        ak.gun_loop_byte = 9;
        const std::vector<GunRecord> guns = {rifles, ak};
        WriteFileBytes(home_.path() / "Data" / "gun.bin", BytesFromRecords(std::span(guns)));
    }

    // Value-initialised, so every field not set here is zero.
    template <class Record> static Record Folder(std::u16string_view name) {
        Record record{};
        WriteName(record.folder_name, name);
        record.is_folder = 1;
        return record;
    }

    // Reads profile.bin and expects exactly one profile; on an empty file it returns a zeroed
    // record after the failed expectation.
    ProfileRecord Profile() const {
        const auto records =
            RecordsFromBytes<ProfileRecord>(FileBytes(home_.path() / "Data" / "profile.bin"));
        EXPECT_EQ(records.size(), 1u);
        return records.empty() ? ProfileRecord{} : records.front();
    }
};

TEST_F(MousectlButtons, SetButtonWritesThroughTheButtonRules) {
    struct Case {
        const char* arguments;
        const char* line;
        int slot; // 0-based
        int id;
    };
    // Each case gives the command, a fragment of its output, the 0-based slot whose action id must
    // follow and that id. Game n sits in slot 16+n, e.g. game 2 in slot 18, index 17; names match
    // regardless of case while output uses the stored names.
    const Case cases[] = {
        {"set button 6 DPI_CYCLE", "office 6 (slot 6): dpi_cycle", 5, 6},
        {"set button 4 mode_switch", "office 4 (slot 4): mode_switch, and game 4 (slot 20)", 19,
         26},
        {"set button 7 shortcut ctrl+shift+k", "office 7 (slot 7): shortcut: Ctrl+Shift+K", 6, 21},
        {"set button 8 fire_click 300 0", "fire_click: 255 times, delay 1 (corrected", 7, 10},
        {"set button 10 select_macro games reload --mode 2 --left-color 00ff00",
         "office 10 (slot 10): select_macro: macro Games-Reload", 9, 57},
        {"set button 11 select_macro Games Reload", "office 11 (slot 11)", 10, 22},
        {"set button 18 select_gun Rifles AK --color '#0000FF' --mode 1",
         "game 2 (slot 18): select_gun: gun Rifles-ak", 17, 121},
        {"set button 19 select_gun rifles ak", "game 3 (slot 19)", 18, 121},
        {"set button 17 juji_3", "game 1 (slot 17): juji_3", 16, 85},
    };
    Expect0("set button 32 click"); // keeps the game layer's left click
    for (const Case& c : cases) {
        // Each command's result is read from profile.bin right after it, so a later case cannot
        // hide an earlier write.
        EXPECT_TRUE(Has(Expect0(c.arguments).out, c.line)) << c.arguments;
        EXPECT_EQ(Profile().buttons[c.slot].action_id, c.id) << c.arguments;
    }
    const ProfileRecord profile = Profile();
    // mode_switch on office 4 also set game 4, so indices 3 and 19 both hold 26.
    EXPECT_EQ(profile.buttons[3].action_id, 26);
    EXPECT_EQ(profile.buttons[6].shortcut_modifiers, 3);
    EXPECT_EQ(profile.buttons[6].shortcut_key, 14);
    // fire_click 300 0 was corrected to 255 times and a delay of 1, as its output line said.
    EXPECT_EQ(profile.buttons[7].fire_click_times, 255);
    EXPECT_EQ(profile.buttons[7].fire_click_delay, 1);
    // macro_index 1 is Reload's position in macro.bin, and event_count copies its two actions.
    EXPECT_EQ(profile.buttons[9].macro_index, 1);
    EXPECT_EQ(profile.buttons[9].macro_mode, 2);
    EXPECT_EQ(profile.buttons[9].assign_color, 0x00FF00u);
    EXPECT_EQ(profile.buttons[9].event_count, 2);
    // The macro button set without --color holds 0xFF.
    EXPECT_EQ(profile.buttons[10].assign_color, 0xFFu);
    EXPECT_EQ(profile.buttons[17].assign_color, 0xFF0000u) << "blue, stored as 0x00BBGGRR";
    EXPECT_EQ(profile.buttons[17].macro_mode, 1);
    // The gun's loop byte 9 is copied into loop_count.
    EXPECT_EQ(profile.buttons[17].loop_count, 9);
    EXPECT_EQ(profile.buttons[18].assign_color, 0xFFu) << "a new gun starts red";
}

TEST_F(MousectlButtons, RefusalsSayWhyAndChangeNothing) {
    // Three buttons take the gun first, so a fourth select_gun reaches the limit of three.
    Expect0("set button 18 select_gun Rifles ak");
    Expect0("set button 19 select_gun Rifles ak");
    Expect0("set button 20 select_gun Rifles ak");
    std::string left_click_text;
    {
        // The refusal text is read from lan.xml, between the one_left_click_text key and the next
        // '<', so the test follows the language file.
        std::ifstream lan(std::string(MOUSECFG_SOURCE_DIR) + "/Language/lan.xml");
        std::stringstream text;
        text << lan.rdbuf();
        const std::string marker = "key=\"one_left_click_text\">";
        const std::size_t at = text.str().find(marker) + marker.size();
        left_click_text = text.str().substr(at, text.str().find('<', at) - at);
    }
    // Slots 1 and 17 are refused with that text, whichever action is asked for.
    const std::pair<const char*, std::string> cases[] = {
        {"set button 1 button_off", left_click_text},
        {"set button 17 dpi_up", left_click_text},
        {"set button 21 select_gun Rifles ak", "at most 3 buttons"},
        {"set button 5 select_macro Games Empty", "the macro has no actions"},
        {"set button 5 select_macro Games Nope", "no macro Games/Nope"},
        {"set button 5 select_macro Games Reload --color 00ff00", "usage: mousectl set button"},
        {"set button 5 select_macro Games Reload --mode 3", "--mode takes 0, 1 or 2"},
        {"set button 18 select_gun Rifles ak --color green", "no colour RRGGBB"},
        {"set button 33 click", "no button slot '33'"},
        {"set button 0 click", "no button slot '0'"},
        {"set button 5 nonsense", "no action 'nonsense'"},
        {"set button 5 juji_10", "no action 'juji_10'"},
        {"set button 5 dpi_up now", "usage: mousectl set button SLOT ITEM"},
        {"set button 5 shortcut ctrl+", "in the shortcut 'ctrl+'"},
        {"set button 5 shortcut hyper+k", "unknown key 'hyper+k'"},
        {"set button 5 fire_click 3", "usage: mousectl set button SLOT fire_click"},
        {"set button 5 fire_click three 2", "two whole numbers"},
        {"set mode sideways", "usage: mousectl set mode office|game"},
        {"set button 5 click --profile 4", "no profile 4"},
    };
    ASSERT_FALSE(left_click_text.empty());
    // Taken after the three successful commands, so the comparison after the loop shows the
    // refusals changed no data file.
    const auto before = DataFiles();
    for (const auto& [arguments, message] : cases) {
        const CommandRun run = Invoke(arguments);
        EXPECT_EQ(run.exit_code, 1) << arguments;
        EXPECT_TRUE(Has(run.err, message)) << arguments << ": " << run.err;
        // A refused command prints nothing on standard output.
        EXPECT_TRUE(run.out.empty()) << arguments;
    }
    EXPECT_EQ(DataFiles(), before);
}

TEST_F(MousectlButtons, ModeAndTheListOfSlots) {
    // set mode stores 1 for game and 0 for office in button_mode.
    EXPECT_TRUE(Has(Expect0("set mode game").out, "button mode: game"));
    EXPECT_EQ(Profile().button_mode, 1);
    Expect0("set button 6 select_macro Games Reload");
    const std::string listing = Expect0("buttons").out;
    EXPECT_TRUE(Has(listing, "button mode: game")) << listing;
    EXPECT_TRUE(Has(listing, "office 6: action select_macro: macro Games-Reload")) << listing;
    // The listing shows both layers, including actions never set here, such as game 1's send_gun.
    EXPECT_TRUE(Has(listing, "game 1: action send_gun")) << listing;
    EXPECT_TRUE(Has(listing, "game 16: action scroll_down")) << listing;
    // The JSON form carries button_index, action_id and action name per button, with profile and
    // button_mode at the top.
    const std::string json = Expect0("buttons --json").out;
    EXPECT_TRUE(Has(json, R"({"button_index":16,"action_id":25,"action":"send_gun",)")) << json;
    EXPECT_TRUE(Has(json, R"({"profile":0,"button_mode":1,)")) << json;
    EXPECT_TRUE(Has(Expect0("set mode office").out, "button mode: office"));
    EXPECT_EQ(Profile().button_mode, 0);
}

} // namespace
} // namespace mousecfg::testing
