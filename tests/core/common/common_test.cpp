/*
 * Tests the common helpers: program and data folder resolution driven by MOUSECFG_HOME, HOME and
 * XDG_DATA_HOME, the Result and Status types, the debug trace sink, and the recording and real
 * sleepers. The tests that change environment variables unset or restore them before they end.
 */
#include "common/program_folder.h"
#include "common/result.h"
#include "common/sleeper.h"
#include "common/trace.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace mousecfg {
namespace {

TEST(ProgramFolder, HomeVariableWinsOverExecutableFolder) {
    ::setenv("MOUSECFG_HOME", "/some/where", 1);
    // While MOUSECFG_HOME is set, ProgramFolder returns it verbatim and ProgramPath appends the
    // relative name to it.
    EXPECT_EQ(ProgramFolder(), std::filesystem::path("/some/where"));
    EXPECT_EQ(ProgramPath("Data/profile.bin"),
              std::filesystem::path("/some/where/Data/profile.bin"));
    ::unsetenv("MOUSECFG_HOME");
    // Once the variable is unset, the folder falls back to one that exists and differs from it.
    EXPECT_TRUE(std::filesystem::exists(ProgramFolder()));
    EXPECT_NE(ProgramFolder(), std::filesystem::path("/some/where"));
}

TEST(ProgramFolder, StoresLiveBesideAPortableCopyAndInTheUsersDataForAnInstalledOne) {
    // The process id in the name keeps parallel runs from sharing the scratch folder.
    const auto scratch =
        std::filesystem::temp_directory_path() / ("mousecfg-data-" + std::to_string(::getpid()));
    const auto portable = scratch / "portable";
    const auto installed = scratch / "usr/lib/mousecfg";
    std::filesystem::create_directories(portable);
    std::filesystem::create_directories(installed);
    // The marker file makes this folder count as installed, while the portable folder has none.
    std::ofstream(installed / kSystemInstallMarker) << "system\n";
    // HOME is saved so that it can be restored at the end.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", (scratch / "home").c_str(), 1);

    struct Case {
        std::filesystem::path program_folder;
        const char* xdg_data_home; // null: unset
        std::filesystem::path expected;
    };
    // An unmarked folder keeps its data beside itself. A marked folder uses an absolute
    // XDG_DATA_HOME, else HOME/.local/share, and a relative XDG_DATA_HOME is ignored. A missing
    // folder is treated as installed.
    const Case cases[] = {
        {portable, nullptr, portable / "Data"},
        {installed, nullptr, scratch / "home/.local/share/mousecfg/Data"},
        {installed, "/var/data", "/var/data/mousecfg/Data"},
        {installed, "relative/data", scratch / "home/.local/share/mousecfg/Data"}, // ignored
        {scratch / "missing", nullptr, scratch / "home/.local/share/mousecfg/Data"},
    };
    for (const Case& c : cases) {
        if (c.xdg_data_home)
            ::setenv("XDG_DATA_HOME", c.xdg_data_home, 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(DataFolderFor(c.program_folder), c.expected) << c.program_folder;
    }
    ::unsetenv("XDG_DATA_HOME");
    // MOUSECFG_HOME is a self-contained folder, installed or not.
    ::setenv("MOUSECFG_HOME", installed.c_str(), 1);
    // A marked folder given through MOUSECFG_HOME still keeps its data beside itself.
    EXPECT_EQ(DataFolder(), installed / "Data");
    ::unsetenv("MOUSECFG_HOME");
    ::setenv("HOME", home.c_str(), 1);
    std::filesystem::remove_all(scratch);
}

TEST(Result, CarriesValueOrError) {
    Result<int> good = 5;
    Result<int> bad = Error{"boom"};
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(*good, 5);
    EXPECT_FALSE(bad.ok());
    EXPECT_EQ(bad.error(), "boom");
    EXPECT_FALSE(Status(Error{"x"}).ok());
    EXPECT_TRUE(Status::Ok().ok());
}

TEST(Trace, SinkReceivesFormattedText) {
    std::string seen;
    SetTraceSink([&](const std::string& text) { seen += text; });
    // The formatting follows printf: 1 under %02x becomes "01" and 0x2b becomes "2b".
    DebugTrace("m_iVer_H_: %02x, m_iVer_L_: %02x\r\n", 1, 0x2b);
    SetTraceSink(nullptr);
    EXPECT_EQ(seen, "m_iVer_H_: 01, m_iVer_L_: 2b\r\n");
}

TEST(Sleeper, RecordsPausesInOrder) {
    RecordingSleeper sleeper;
    sleeper.SleepMs(20);
    sleeper.SleepMs(500);
    EXPECT_EQ(sleeper.pauses(), (std::vector<int>{20, 500}));
    // The total is 20 + 500 = 520.
    EXPECT_EQ(sleeper.total_ms(), 520);
}

// A real pause ends at its start plus its length, never earlier, also when
// it started before the call; one that is over already returns at once.
TEST(Sleeper, RealPauseNeverEndsBeforeItsDeadline) {
    using std::chrono::milliseconds;
    struct Case {
        milliseconds started_ago;
        int length_ms;
    };
    for (const Case& c : {Case{milliseconds(0), 3}, Case{milliseconds(2), 4},
                          Case{milliseconds(50), 5}, Case{milliseconds(0), 0}}) {
        // The start is backdated by started_ago, so the 50 ms case with a 5 ms length is already
        // over and must return at once.
        const PauseClock::time_point start = PauseClock::now() - c.started_ago;
        RealSleeper().SleepFrom(start, c.length_ms);
        EXPECT_GE(PauseClock::now(), start + milliseconds(c.length_ms))
            << c.started_ago.count() << " ms ago, " << c.length_ms << " ms";
    }
}

} // namespace
} // namespace mousecfg
