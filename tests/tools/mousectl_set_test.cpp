// mousectl set as a user runs it: every field of the performance and
// lighting pages set from the command line, applied to the simulated mouse
// and found in the state it reports; refused values change no file.

#include "mousectl_fixture.h"

#include <cstdlib>
#include <fstream>
#include <regex>

namespace mousecfg::testing {
namespace {

class MousectlSet : public MousectlTest {
  protected:
    // The shipped description (sensor 3335, lift-off positions 0..2 sent as
    // codes 1, 2, 3) and the simulated mouse as the program folder's device.
    void SetUp() override {
        MousectlTest::SetUp();
        fs::copy_file(fs::path(MOUSECFG_SOURCE_DIR) / "Data.ini", home_.path() / "Data.ini");
        fs::copy_file(fs::path(MOUSECFG_BUILD_HOME) / "Torvane.so", home_.path() / "Torvane.so");
        Expect0("show"); // makes the stores
    }

    // "name": value lines of the simulated mouse's state after an apply.
    std::map<std::string, std::string> ApplyAndReadState() {
        // The state file sits in the test's home, and VMOUSE_STATE is set only around this one
        // apply and then cleared, so commands run later are given no state path.
        const std::string state = Path("state.json");
        ::setenv("VMOUSE_STATE", state.c_str(), 1);
        Expect0("apply");
        ::unsetenv("VMOUSE_STATE");
        std::map<std::string, std::string> members;
        std::ifstream in(state);
        // Matches one member per line, such as `  "report_rate": 1,`, and captures the name and
        // the raw value; the lazy value lets `,?` take the trailing comma. An array is read whole
        // only when it sits on one line, and lines of any other shape are skipped.
        const std::regex member(R"re(^\s*"(\w+)": (.*?),?$)re");
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (std::regex_match(line, m, member))
                members[m[1]] = m[2];
        }
        // A member that appears twice keeps the value of its last line.
        return members;
    }
};

TEST_F(MousectlSet, EveryFieldReachesTheMouse) {
    // Each pair is a command and the exact line it must print. Stage 2's typed 1649 DPI is
    // reported as value 16 (1600 DPI), and the colour typed as 00ff80 comes back as #00FF80.
    const std::pair<const char*, const char*> edits[] = {
        {"set stages 4", "4 stages in use, active stage 1"},
        {"set stage 2 --dpi 1649 --color FF8000 --active",
         "stage 2: value 16 (1600 DPI), colour #FF8000, active"},
        {"set rate 1000", "report rate 1000 Hz"},
        {"set lift-off on --distance 2", "lift-off on, distance 2"},
        {"set key-response 12", "key response 12 ms"},
        {"set light breathing --speed 2 --color 00ff80 --color-mode 2",
         "light Breathing, brightness 255, speed 2, length 2, Colour cycle, colour #00FF80"},
        {"set cycle-color 8 '#123456'", "cycle colour 8: #123456"},
        {"set pointer --speed 9 --enhance on --wheel page --double-click 2",
         "pointer speed 9, precision on, wheel one page, double-click speed 2"},
    };
    for (const auto& [command, line] : edits)
        EXPECT_EQ(Expect0(command).out, std::string(line) + "\n") << command;

    // The state holds what was sent, not what was typed: rate 1000 arrives as 1, lift-off distance
    // 2 as code 3 (positions 0..2 map to codes 1..3), and colours are lower case without '#'.
    const auto state = ApplyAndReadState();
    const std::pair<const char*, const char*> expected[] = {
        {"dpi_stage_count", "4"},
        {"dpi_stage", "2"},
        {"dpi_codes", "\"0b12232f3b47535f\""},
        {"report_rate", "1"},
        {"lift_off_enable", "true"},
        {"lift_off_code", "3"},
        {"key_response_ms", "12"},
        {"light_mode", "2"},
        {"light_param1", "2"},
        {"light_param2", "2"},
        {"light_color", "\"00ff80\""},
    };
    for (const auto& [member, value] : expected)
        EXPECT_EQ(state.at(member), value) << member;
    // Stage 2's colour must sit between its neighbours in the colour array. For the cycle colours,
    // the closing `]` shows that slot 8 is the last element.
    EXPECT_TRUE(Has(state.at("dpi_colors"), "\"ff0000\", \"ff8000\", \"0000ff\""))
        << state.at("dpi_colors");
    EXPECT_TRUE(Has(state.at("cycle_colors"), "\"ff8000\", \"123456\"]"))
        << state.at("cycle_colors");

    // The pointer settings are not among the state members read above, so they are checked in the
    // stored profile through `show --json`, where the on/off choices appear as 1.
    const std::string shown = Expect0("show --json").out;
    for (const char* field : {"\"pointer_speed\":9", "\"enhance_pointer\":1",
                              "\"scroll_one_page\":1", "\"double_click_speed\":2"})
        EXPECT_TRUE(Has(shown, field)) << field;
}

TEST_F(MousectlSet, RefusedValuesChangeNoFile) {
    // Four stages are set before the snapshot, so the stage-6 case can report "4 stages are", and
    // this edit is not counted as a change.
    Expect0("set stages 4");
    const auto before = DataFiles();
    // Covers out-of-range numbers, text where a whole number is needed ("many", "1e3"), a non-hex
    // colour, unknown effect names, options left out entirely and a profile that does not exist.
    const std::pair<const char*, const char*> refused[] = {
        {"set stages 9", "stage count 9 is outside 1..8"},
        {"set stages many", "stage count must be a whole number"},
        {"set stage 9 --dpi 800", "stage 9 is outside 1..8"},
        {"set stage 2", "give --dpi, --value, --color or --active"},
        {"set stage 6 --active", "stage 6 is not in use (4 stages are)"},
        {"set stage 2 --dpi 1e3", "--dpi must be a whole number"},
        {"set stage 2 --value 161", "stage value 161 is outside 1..160"},
        {"set stage 2 --dpi 800 --color 12345G", "six hex digits RRGGBB"},
        {"set rate 300", "125, 250, 500 or 1000"},
        {"set lift-off maybe", "lift-off must be on or off"},
        {"set lift-off on --distance 3", "lift-off distance 3 is outside 0..2"},
        {"set key-response 0", "key response 0 is outside 1..30"},
        {"set light 13", "no effect '13'"},
        {"set light Blink", "no effect 'Blink'"},
        {"set light 2 --brightness 300", "--brightness 300 is outside 0..255"},
        {"set light 2 --color-mode 3", "--color-mode 3 is outside 1..2"},
        {"set cycle-color 9 FF0000", "slot 9 is outside 1..8"},
        {"set pointer --speed 12", "pointer speed 12 is outside 1..11"},
        {"set pointer --wheel 0", "wheel lines 0 is outside 1..20 (or 'page')"},
        {"set pointer", "give --speed, --enhance, --wheel or --double-click"},
        {"set rate 500 --profile 1", "no profile 1"},
    };
    for (const auto& [command, message] : refused) {
        const CommandRun run = Invoke(command);
        EXPECT_EQ(run.exit_code, 1) << command;
        // Only part of the message is required, so the text around it may change without breaking
        // the test.
        EXPECT_TRUE(Has(run.err, message)) << command << "\n" << run.err;
    }
    // None of the refused commands may have written anything: the data files must equal the
    // snapshot taken before the loop.
    EXPECT_EQ(DataFiles(), before);
}

} // namespace
} // namespace mousecfg::testing
