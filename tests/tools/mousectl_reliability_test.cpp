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

} // namespace
} // namespace mousecfg::testing
