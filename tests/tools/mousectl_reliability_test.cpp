// mousectl on program folders that are empty, damaged or odd: commands that
// only look never write, and their exit codes say when something is wrong.

#include "tools/mousectl_fixture.h"

#include <gtest/gtest.h>

namespace mousecfg::testing {
namespace {

using MousectlReliability = MousectlTest;

TEST_F(MousectlReliability, CommandsThatOnlyLookNeverWrite) {
    const std::vector<std::uint8_t> partial(sizeof(ProfileRecord) + 5, 0);
    const struct {
        const char* what;
        std::vector<std::pair<const char*, std::vector<std::uint8_t>>> files;
        int show_exit; // show, macros and guns alike
    } folders[] = {
        {"no Data folder", {}, 0},
        {"short Data.bin", {{"Data.bin", {1, 2, 3}}}, 1},
        {"partial profile.bin", {{"profile.bin", partial}}, 1},
        {"partial macro.bin", {{"macro.bin", std::vector<std::uint8_t>(900, 0)}}, 1},
    };
    const char* commands[] = {"show", "show --json", "macros", "guns --json"};
    for (const auto& folder : folders) {
        SCOPED_TRACE(folder.what);
        fs::remove_all(home_.path() / "Data");
        for (const auto& [name, bytes] : folder.files) {
            fs::create_directories(home_.path() / "Data");
            WriteFileBytes(home_.path() / "Data" / name, bytes);
        }
        const auto before =
            fs::exists(home_.path() / "Data") ? DataFiles() : decltype(DataFiles()){};
        for (const char* command : commands) {
            const CommandRun run = Invoke(command);
            EXPECT_EQ(run.exit_code, folder.show_exit) << command << "\n" << run.err;
            EXPECT_FALSE(run.out.empty()) << command; // what could be read is still shown
            EXPECT_EQ(Has(run.err, "mousectl: "), folder.show_exit != 0) << command << run.err;
        }
        // status needs the mouse's plug-in, which this folder lacks: it says so.
        EXPECT_EQ(Invoke("status").exit_code, 1);
        ASSERT_EQ(fs::exists(home_.path() / "Data"), !folder.files.empty());
        if (!folder.files.empty()) {
            EXPECT_EQ(DataFiles(), before);
        }
    }
}

// Every command that names something takes the same names: control
// characters, text that is not UTF-8 and names longer than a field are
// refused with the reason; nothing is cut or changed without a word.
TEST_F(MousectlReliability, NamesAreCheckedAlikeByEveryCommand) {
    Expect0("add-folder macro Games");
    Expect0("add macro Games Reload");
    const std::string long_name(50, 'n');
    const struct {
        std::string shell_word; // as the shell gets it
        const char* reason;
    } names[] = {
        {"\"$(printf 'a\\nb')\"", "control characters"},
        {"\"$(printf 'a\\tb')\"", "control characters"},
        {"\"$(printf 'a\\001b')\"", "control characters"},
        {"\"$(printf 'caf\\351')\"", "UTF-8"},
        {long_name, "at most 49 characters (UTF-16 units), this one has 50"},
    };
    const auto before = DataFiles();
    for (const auto& name : names) {
        for (const std::string& command :
             {"add-folder macro " + name.shell_word, "add macro Games " + name.shell_word,
              "rename macro Games Reload " + name.shell_word,
              "rename macro Games " + name.shell_word,
              "make-default --sensor 3335 -o " + Path("x.pbin") + " --name " + name.shell_word}) {
            const CommandRun run = Invoke(command);
            EXPECT_EQ(run.exit_code, 1) << command;
            EXPECT_TRUE(Has(run.err, name.reason)) << command << "\n" << run.err;
        }
    }
    EXPECT_EQ(DataFiles(), before);
    EXPECT_FALSE(fs::exists(Path("x.pbin")));

    // Spaces go as the name dialog drops them, for typed and imported names alike.
    EXPECT_TRUE(Has(Expect0("add macro Games 'my macro'").out, "Games/mymacro"));
    Expect0("export macro Games mymacro '" + Path("my other.mbin") + "'");
    EXPECT_TRUE(
        Has(Expect0("import '" + Path("my other.mbin") + "' --folder Games").out, "Games/myother"));
    EXPECT_TRUE(Has(Expect0("add macro Games '" + std::string(49, 'a') + " '").out, "(index"));
    EXPECT_TRUE(
        Has(Expect0("make-default --sensor 3335 --name 'My Mouse' -o " + Path("m.pbin")).out,
            "wrote the default profile for sensor 3335 to " + Path("m.pbin")));
    EXPECT_EQ(Invoke("make-default --sensor -1 -o " + Path("n.pbin")).exit_code, 1);
}

// Records of the right size with every byte at an extreme: what is shown is
// computed without overflow (the sanitizer build would stop on one).
TEST_F(MousectlReliability, ExtremeValuesAreShownWithoutOverflow) {
    for (const std::uint8_t fill : {0x7F, 0x80, 0xFF}) {
        SCOPED_TRACE(fill);
        WriteFileBytes(Path("odd.pbin"), std::vector<std::uint8_t>(sizeof(ProfileRecord), fill));
        WriteFileBytes(Path("odd.mbins"), std::vector<std::uint8_t>(2 * sizeof(MacroRecord), fill));
        WriteFileBytes(Path("odd.gbins"), std::vector<std::uint8_t>(2 * sizeof(GunRecord), fill));
        for (const char* file : {"odd.pbin", "odd.mbins", "odd.gbins"}) {
            for (const char* form : {"", " --json"}) {
                const CommandRun run = Invoke("inspect " + Path(file) + form);
                // A profile is shown as it is; odd macro and gun records are
                // what an import refuses, and inspect says so.
                EXPECT_EQ(run.exit_code, std::string(file) == "odd.pbin" ? 0 : 1)
                    << file << form << "\n"
                    << run.err;
                EXPECT_FALSE(run.out.empty());
            }
        }
    }
    const std::vector<std::uint8_t> odd(sizeof(ProfileRecord), 0x7F);
    fs::create_directories(home_.path() / "Data");
    WriteFileBytes(home_.path() / "Data" / "profile.bin", odd);
    EXPECT_TRUE(Has(Expect0("show").out, "active stage: 2139062144")); // 0x7F7F7F7F + 1
}

TEST_F(MousectlReliability, HelpIsAskedForInTheUsualWays) {
    const std::pair<const char*, const char*> asked[] = {
        {"-h", "usage: mousectl COMMAND"},
        {"--help", "usage: mousectl COMMAND"},
        {"help", "usage: mousectl COMMAND"},
        {"rename --help", "usage: mousectl rename macro|gun FOLDER [NAME] NEW_NAME"},
        {"export -h", "usage: mousectl export profile|macro"},
        {"set bullet -h", "usage: mousectl set bullet"},
    };
    for (const auto& [arguments, usage] : asked) {
        const CommandRun run = Invoke(arguments);
        EXPECT_EQ(run.exit_code, 0) << arguments << run.err;
        EXPECT_TRUE(Has(run.out, usage)) << arguments << "\n" << run.out;
    }
    EXPECT_FALSE(fs::exists(home_.path() / "Data"));
}

} // namespace
} // namespace mousecfg::testing
