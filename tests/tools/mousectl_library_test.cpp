// The library and exchange-file commands of the built mousectl, run as a
// script would run them on a program folder of its own.

#include "tools/mousectl_fixture.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <sys/wait.h>

namespace mousecfg::testing {
namespace {

using MousectlLibrary = MousectlTest;

TEST_F(MousectlLibrary, AddExportImportAndList) {
    // Names match regardless of case: "games" finds Games, and output uses the stored name.
    EXPECT_TRUE(Has(Expect0("add-folder macro Games").out, "added macro folder Games (index 0)"));
    EXPECT_TRUE(Has(Expect0("add macro games Reload").out, "added macro Games/Reload (index 1)"));
    Expect0("add macro Games Fire");
    // A folder and two macros: three records of 856 bytes each.
    EXPECT_EQ(fs::file_size(home_.path() / "Data" / "macro.bin"), 3 * 856u);

    // The path gets .mbins, and the file holds the folder and its two macros, 2568 bytes.
    Expect0("export macro-folder Games " + Path("Games")); // default extension added
    EXPECT_EQ(fs::file_size(Path("Games.mbins")), 2568u);
    // Games exists, so the import becomes Games_1 and its three records are appended from index 3.
    EXPECT_TRUE(Has(Expect0("import " + Path("Games.mbins")).out,
                    "imported macro folder Games_1 (3 records from index 3)"));
    // --protected makes the copy locked; imported into Games it becomes reload_1, since Reload
    // already exists there regardless of case, at index 6 after six records.
    Expect0("export macro Games Reload " + Path("reload.mbin") + " --protected");
    EXPECT_TRUE(Has(Expect0("import " + Path("reload.mbin") + " --folder GAMES").out,
                    "imported macro Games/reload_1 (index 6)"));

    const std::string listing = Expect0("macros").out;
    // Games counts Reload, Fire and reload_1; the imported copy shows 0 actions and locked.
    EXPECT_TRUE(Has(listing, "0: folder Games (3 macros)")) << listing;
    EXPECT_TRUE(Has(listing, "6:   macro Games/reload_1: 0 actions, loop 1, locked")) << listing;
    // Five macros: three in Games and two in Games_1.
    EXPECT_TRUE(Has(listing, "2 folders, 5 macros")) << listing;
    const std::string json = Expect0("macros --json").out;
    EXPECT_TRUE(Has(json, R"({"index":3,"name":"Games_1","count":2})")) << json;

    Expect0("add-folder gun Rifles");
    Expect0("add gun Rifles ak");
    Expect0("export gun Rifles ak " + Path("ak.gbin"));
    // --folder rifles finds Rifles; the copy becomes ak_1.
    EXPECT_TRUE(Has(Expect0("import " + Path("ak.gbin") + " --folder rifles").out, "Rifles/ak_1"));
    EXPECT_TRUE(Has(Expect0("guns").out, "1 folder, 2 guns"));

    Expect0("export profile 0 " + Path("p.pbin"));
    // One profile exported: 59088 bytes.
    EXPECT_EQ(fs::file_size(Path("p.pbin")), 59088u);
    // A folder takes the file under the record's name; --force replaces it.
    fs::create_directory(Path("out"));
    // An existing folder as target takes a file named after the record, with the kind's extension.
    EXPECT_TRUE(Has(Expect0("export gun Rifles ak " + Path("out")).out,
                    "exported to " + Path("out/ak.gbin")));
    // Without --force an existing file is refused; with it the file is replaced.
    EXPECT_EQ(Invoke("export gun Rifles ak_1 " + Path("out/ak.gbin")).exit_code, 1);
    Expect0("export gun Rifles ak_1 " + Path("out/ak.gbin") + " --force");
    // The imported profile gets index 1 and a _1 suffix on its name.
    EXPECT_TRUE(
        Has(Expect0("import " + Path("p.pbin")).out, "imported profile Profile1_1 (index 1)"));
}

TEST_F(MousectlLibrary, RefusedCommandsChangeNothing) {
    Expect0("add-folder macro Games");
    Expect0("add macro Games Reload");
    Expect0("add-folder gun Rifles");
    const std::string short_file = Path("short.mbin");
    const std::string odd_file = Path("odd.gbins");
    const std::string whole_file = Path("whole.mbin");
    // Zero-filled files: 100 bytes is short of one macro record, 577 bytes is refused as a .gbins
    // file, and 856 bytes is exactly one macro record, for cases that must pass the size check.
    WriteFileBytes(short_file, std::vector<std::uint8_t>(100, 0));
    WriteFileBytes(odd_file, std::vector<std::uint8_t>(577, 0));
    WriteFileBytes(whole_file, std::vector<std::uint8_t>(856, 0));
    // Taken once after the setup; every refused command is compared against it.
    const auto before = DataFiles();
    // Exports onto the store's own files are refused even through Data/../Data, and no case may
    // print on standard output.
    const std::pair<std::string, std::string> refused[] = {
        {"add macro Games RELOAD", "already has a macro named \"RELOAD\""},
        {"add-folder macro games", "a macro folder named \"games\" already exists"},
        {"add macro Nowhere x", "no macro folder named \"Nowhere\""},
        {"add-folder gun ' '", "needs a name"},
        {"delete macro Games Fire", "there is no macro named \"Fire\""},
        {"delete gun Games", "no gun folder named \"Games\""},
        {"rename macro Games Reload ''", "needs a name"},
        {"import " + short_file, "has 100 bytes, but a .mbin file holds exactly one macro record"},
        {"import " + odd_file, "has 577 bytes"},
        {"import " + whole_file + " --folder Nowhere", "no macro folder named \"Nowhere\""},
        {"import " + whole_file + " --folder", "--folder needs the name of a folder"},
        {"import " + odd_file + " --folder Rifles",
         "--folder goes with .mbin and .gbin files only"},
        {"import notes.txt", "cannot tell what notes.txt holds"},
        {"export profile 1 x.pbin", "INDEX must be a profile index from 0 to 0"},
        {"export profile 0 x.pbin --protected", "--protected goes with macros and guns only"},
        {"export macro Games x.mbin", "usage: mousectl export macro FOLDER NAME FILE"},
        {"add gun Rifles", "usage: mousectl add macro|gun FOLDER NAME"},
        {"add tune Rifles x", "expected macro or gun"},
        {"export macro Games Reload x.mbin --protect", "does not take the option '--protect'"},
        {"import " + whole_file + " --folder=Games", "does not take the option '--folder=Games'"},
        {"export profile 0 " + Path("Data/profile.bin"), "the program's own profile.bin"},
        {"export macro Games Reload " + Path("Data/macro.bin") + " --force",
         "the program's own macro.bin"},
        {"export macro-folder Games " + Path("Data/../Data/gun.bin"), "the program's own gun.bin"},
        {"export macro Games Reload " + Path("r.gbin"), "a .gbin file holds something else"},
        {"export macro Games Reload " + whole_file, "whole.mbin exists; add --force"},
    };
    for (const auto& [command, message] : refused) {
        const CommandRun run = Invoke(command);
        EXPECT_EQ(run.exit_code, 1) << command << "\n" << run.out << run.err;
        EXPECT_TRUE(Has(run.err, message)) << command << "\n" << run.err;
        EXPECT_TRUE(run.out.empty()) << command << "\n" << run.out;
        EXPECT_EQ(DataFiles(), before) << command;
    }
    // "--" lets a folder named -dash be added, and the store changes; the snapshot below covers
    // the rename checks.
    Expect0("add-folder macro -- -dash"); // "--" ends the options
    const auto with_dash = DataFiles();
    EXPECT_NE(with_dash, before);
    // Letter case alone is not changed: said, and not as a success.
    const CommandRun same = Invoke("rename macro Games Reload RELOAD");
    EXPECT_EQ(same.exit_code, 1);
    EXPECT_TRUE(Has(same.err, "letter case alone is not changed")) << same.err;
    EXPECT_TRUE(Has(Expect0("rename macro Games Reload Reload").out, "nothing to do"));
    EXPECT_EQ(DataFiles(), with_dash);
}

// The listings as a script reads them, on a store as files may have it: names
// that need escapes or hold unpaired surrogates, counts beyond a record's
// room, folder names differing in case only, a folder record after its items
// or missing, the same folder twice.
TEST_F(MousectlLibrary, ListingsShowEveryRecordOfOddStoresInLibraryOrder) {
    // Makes a record with folder and item names and loop 1; is_folder is 0 unless given.
    const auto macro = [](std::u16string_view folder, std::u16string_view name,
                          std::int32_t is_folder = 0) {
        MacroRecord record{};
        WriteName(record.folder_name, folder);
        WriteName(record.macro_name, name);
        record.loop_count = 1;
        record.is_folder = is_folder;
        return record;
    };
    // Index 3 comes before its folder at 5, 4 has no folder record, 5 marks its folder with
    // is_folder 2, 6 holds a control character and an unpaired surrogate, 7 differs from 6's
    // folder only in case, 8 repeats Games.
    std::vector<MacroRecord> macros = {
        macro(u"Games", u"", 1),
        macro(u"Games", u"Reload"),
        macro(u"games", u"quo\"te\\back"),
        macro(u"Late", u"early"),
        macro(u"Nowhere", u"lost"),
        macro(u"LATE", u"", 2),
        macro(u"Spiel é😀", std::u16string(u"a\x01") + char16_t(0xD800)),
        macro(u"SPIEL É😀", u"", 1),
        macro(u"Games", u"", 1),
    };
    macros[1].action_count = 10;
    macros[1].loop_count = 3;
    // 41 actions is one more than the record holds: the listing shows 40 used.
    macros[2].action_count = 41;
    macros[2].locked = 1;
    fs::create_directories(home_.path() / "Data");
    WriteFileBytes(home_.path() / "Data" / "macro.bin",
                   BytesFromRecords(std::span<const MacroRecord>(macros)));

    // Items stay in store order; folder counts match names regardless of case, so Games counts
    // Reload and games/quo"te\back, each Games record counts both. In text the control character
    // and the surrogate both become U+FFFD.
    EXPECT_EQ(Expect0("macros").out, "0: folder Games (2 macros)\n"
                                     "1:   macro Games/Reload: 10 actions, loop 3\n"
                                     "2:   macro games/quo\"te\\back: 41 actions (40 used), "
                                     "loop 1, locked\n"
                                     "3:   macro Late/early: 0 actions, loop 1\n"
                                     "4:   macro Nowhere/lost: 0 actions, loop 1 "
                                     "(its folder is not listed)\n"
                                     "5: folder LATE (1 macro)\n"
                                     "6:   macro Spiel é😀/a\uFFFD\uFFFD: 0 actions, loop 1\n"
                                     "7: folder SPIEL É😀 (1 macro)\n"
                                     "8: folder Games (2 macros)\n"
                                     "4 folders, 5 macros\n");
    EXPECT_EQ(
        Expect0("macros --json").out,
        R"({"folders":[{"index":0,"name":"Games","count":2},{"index":5,"name":"LATE","count":1},)"
        R"({"index":7,"name":"SPIEL É😀","count":1},{"index":8,"name":"Games","count":2}],)"
        R"("macros":[{"index":1,"folder_name":"Games","is_folder":0,"macro_name":"Reload",)"
        R"("locked":0,"loop_count":3,"action_count":10},{"index":2,"folder_name":"games",)"
        R"("is_folder":0,"macro_name":"quo\"te\\back","locked":1,"loop_count":1,)"
        R"("action_count":41},{"index":3,"folder_name":"Late","is_folder":0,)"
        R"("macro_name":"early","locked":0,"loop_count":1,"action_count":0},{"index":4,)"
        R"("folder_name":"Nowhere","is_folder":0,"macro_name":"lost","locked":0,)"
        R"("loop_count":1,"action_count":0},{"index":6,"folder_name":"Spiel é😀",)"
        R"("is_folder":0,"macro_name":"a\u0001)"
        "\uFFFD"
        R"(","locked":0,"loop_count":1,"action_count":0}]})"
        "\n");

    GunRecord rifles{};
    WriteName(rifles.folder_name, u"Rifles");
    rifles.is_folder = 1;
    // new_item gives a fresh gun's defaults before the fields below are set.
    GunRecord ak = RecordKind<GunRecord>::kKind.new_item();
    WriteName(ak.folder_name, u"Rifles");
    WriteName(ak.gun_name, u"ak");
    // 31 bullets is one more than the record holds, so the listing shows 30 used.
    ak.bullet_count = 31;
    ak.gun_loop_byte = 7;
    ak.locked = 1;
    const GunRecord guns[] = {rifles, ak};
    WriteFileBytes(home_.path() / "Data" / "gun.bin", BytesFromRecords(std::span(guns)));
    EXPECT_EQ(Expect0("guns").out, "0: folder Rifles (1 gun)\n"
                                   "1:   gun Rifles/ak: 31 bullets (30 used), loop byte 7, locked\n"
                                   "1 folder, 1 gun\n");
    EXPECT_EQ(Expect0("guns --json").out,
              R"({"folders":[{"index":0,"name":"Rifles","count":1}],"guns":[{"index":1,)"
              R"("folder_name":"Rifles","is_folder":0,"gun_name":"ak","locked":1,)"
              R"("bullet_count":31,"gun_loop_byte":7}]})"
              "\n");
}

// A listing many times larger than the room first set aside for it (names of
// 49 control characters, each a six-byte escape in JSON and a three-byte
// U+FFFD in text) comes out whole.
TEST_F(MousectlLibrary, LargeListingsComeOutWhole) {
    // 6000 records: a folder at index 0 and 5999 macros whose names are kMaxNameLength copies of
    // U+0001.
    constexpr int kRecords = 6000;
    std::vector<MacroRecord> macros(kRecords);
    for (MacroRecord& macro : macros) {
        WriteName(macro.folder_name, u"F");
        WriteName(macro.macro_name, std::u16string(kMaxNameLength, u'\x01'));
    }
    macros[0].is_folder = 1;
    fs::create_directories(home_.path() / "Data");
    WriteFileBytes(home_.path() / "Data" / "macro.bin",
                   BytesFromRecords(std::span<const MacroRecord>(macros)));

    std::string escaped;
    std::string replaced;
    for (int i = 0; i < kMaxNameLength; ++i) {
        escaped += "\\u0001";
        replaced += "\uFFFD";
    }
    std::string text = "0: folder F (5999 macros)\n";
    std::string json = R"({"folders":[{"index":0,"name":"F","count":5999}],"macros":[)";
    for (int i = 1; i < kRecords; ++i) {
        // The records are value-initialised, so loop and action counts come out 0.
        text += std::to_string(i) + ":   macro F/" + replaced + ": 0 actions, loop 0\n";
        json += std::string(i == 1 ? "" : ",") + R"({"index":)" + std::to_string(i) +
                R"(,"folder_name":"F","is_folder":0,"macro_name":")" + escaped +
                R"(","locked":0,"loop_count":0,"action_count":0})";
    }
    EXPECT_EQ(Expect0("macros").out, text + "1 folder, 5999 macros\n");
    EXPECT_EQ(Expect0("macros --json").out, json + "]}\n");
}

TEST_F(MousectlLibrary, InspectDecodesActionsAndBullets) {
    MacroRecord macro = RecordKind<MacroRecord>::kKind.new_item();
    WriteName(macro.folder_name, u"Keys");
    WriteName(macro.macro_name, u"combo");
    macro.action_count = 3;
    // The three actions decode to a key press, a button release and a move to (-5, 20), each with
    // its delay.
    macro.actions[0] = {0, 4, 1, 0, 30, 0, 0, 0};
    macro.actions[1] = {0, 240, 2, 0, 12, 0, 0, 0};
    macro.actions[2] = {0, 246, 0, 0, 10, 0, -5, 20};
    macro.actions[3] = {0, 5, 1, 0, 99, 0, 0, 0}; // beyond the count: not shown
    WriteFileBytes(Path("combo.mbin"), BytesFromRecords(std::span(&macro, 1)));
    const std::string text = Expect0("inspect " + Path("combo.mbin")).out;
    EXPECT_TRUE(Has(text, "0: macro Keys/combo: 3 actions, loop 1\n"
                          "    1. A down, 30 ms\n"
                          "    2. L_Button up, 12 ms\n"
                          "    3. move to (-5, 20), 10 ms\n"))
        << text;
    EXPECT_FALSE(Has(text, "99 ms"));
    const std::string json = Expect0("inspect " + Path("combo.mbin") + " --json").out;
    EXPECT_TRUE(
        Has(json, R"({"code":4,"kind":1,"delay_ms":30,"x":0,"y":0,"text":"A down, 30 ms"})"))
        << json;

    GunRecord gun = RecordKind<GunRecord>::kKind.new_item();
    gun.bullet_count = 200; // more than a record holds: only 30 are shown
    // bullets[29] is bullet 30, the last one shown.
    gun.bullets[29] = {-3, 7, {0, 0}, 40};
    WriteFileBytes(Path("g.gbin"), BytesFromRecords(std::span(&gun, 1)));
    const CommandRun held = Invoke("inspect " + Path("g.gbin"));
    const std::string& bullets = held.out;
    EXPECT_TRUE(Has(bullets, ": 200 bullets (30 used),")) << bullets;
    EXPECT_TRUE(Has(bullets, "    bullet 30: x -3, y 7, 40 ms\n")) << bullets;
    EXPECT_FALSE(Has(bullets, "bullet 31"));
    // Such a file is what an import refuses: inspect says so and fails.
    EXPECT_EQ(held.exit_code, 1);
    // The folder and gun names are empty, so the record is named gun "/".
    EXPECT_TRUE(Has(held.err, "record 1 (gun \"/\"): bullet_count is 200")) << held.err;
    EXPECT_EQ(Invoke("import " + Path("g.gbin")).exit_code, 1);
}

TEST_F(MousectlLibrary, DeletingKeepsTheButtonsOfEveryProfilePointingAtTheirMacro) {
    // macro.bin: folder F at 0, a at 1, b at 2.
    Expect0("add-folder macro F");
    Expect0("add macro F a");
    Expect0("add macro F b");
    const fs::path profile_bin = home_.path() / "Data" / "profile.bin";
    auto profiles = RecordsFromBytes<ProfileRecord>(FileBytes(profile_bin));
    ASSERT_EQ(profiles.size(), 1u);
    profiles[0].buttons[4].macro_index = 2; // b
    profiles[0].buttons[5].macro_index = 1; // a
    WriteFileBytes(profile_bin, BytesFromRecords(std::span<const ProfileRecord>(profiles)));

    // Deleting a shifts b down to index 1; the button that pointed at a gets -1 and the default
    // action of its slot index 5.
    Expect0("delete macro F a");
    profiles = RecordsFromBytes<ProfileRecord>(FileBytes(profile_bin));
    EXPECT_EQ(profiles[0].buttons[4].macro_index, 1);
    EXPECT_EQ(profiles[0].buttons[5].macro_index, -1);
    EXPECT_EQ(profiles[0].buttons[5].action_id, DefaultActionId(5));
}

} // namespace
} // namespace mousecfg::testing
