// mousectl apply as the user runs it: a program folder with Data.ini and the
// simulated mouse as Torvane.so, the stores made on the way, one summary line.

#include "golden_transcript.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using mousecfg::testing::ReadText;

// The description of the golden transcripts: sensor 3335, lift-off codes
// 1,2,3, the link key, every slot sent from the profile.
std::string DataIni() {
    std::string ini = "[Default]\nVID=3A7C\nPID=51E2\nSensor=3335\nDistance=1\n"
                      "Distance_Value=1,2,3,0,0,0,0,0\nPassword=Qv4#tZ\nUpdate=0\n[BUTTON]\n";
    for (int slot = 1; slot <= 32; ++slot) {
        ini += std::to_string(slot) + "=00,00,00,00,01\n";
    }
    return ini;
}

struct ApplyRun {
    int exit_code = -1;
    std::string out;
    std::string err;
};

class ApplyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        home_ = fs::path(::testing::TempDir()) /
                ("apply-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(home_);
        fs::create_directories(home_);
        std::ofstream(home_ / "Data.ini") << DataIni();
        fs::copy_file(MOUSECFG_VIRTUAL_MOUSE, home_ / "Torvane.so");
    }

    ApplyRun Apply(const std::string& mouse_env = "") {
        const fs::path out = home_ / "out.txt";
        const fs::path err = home_ / "err.txt";
        const std::string command =
            "MOUSECFG_HOME='" + home_.string() + "' VMOUSE_TRACE='" + trace().string() +
            "' VMOUSE_KEY='Qv4#tZ' VMOUSE_STATUS=a1b20cc3d4e5 MOUSECFG_POINTER=none " + mouse_env +
            " '" MOUSECTL_PROGRAM "' apply >'" + out.string() + "' 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(out), ReadText(err)};
    }

    fs::path trace() const { return home_ / "trace.txt"; }

    fs::path home_;
};

TEST_F(ApplyTest, SendsTheCurrentProfileAndSavesTheStores) {
    const ApplyRun run = Apply();
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(std::regex_match(
        run.out, std::regex("(pointer settings .*\n)*"
                            "applied profile 1 of 1: 17 frames, 8 packets, [0-9]+ ms\n")))
        << run.out;
    EXPECT_EQ(fs::file_size(home_ / "Data" / "Data.bin"), 8u);
    EXPECT_EQ(fs::file_size(home_ / "Data" / "profile.bin"), 59088u);

    // A fresh folder gets the default record, so the mouse must have received
    // exactly the scrambled default transcript.
    const auto golden = mousecfg::testing::ReadGolden("default_3335_scrambled");
    const auto calls = mousecfg::testing::ReadTrace(trace());
    std::vector<std::string> expected;
    std::vector<int> pauses;
    for (const auto& line : golden.lines) {
        expected.push_back(line.words);
        pauses.push_back(line.pause_ms);
    }
    std::vector<std::string> actual;
    for (const auto& call : calls) {
        actual.push_back(call.words);
    }
    EXPECT_EQ(actual, expected);
    mousecfg::testing::ExpectPausesPassed(calls, pauses, "mousectl apply");
}

TEST_F(ApplyTest, AbsentMouseChangesNothing) {
    const ApplyRun run = Apply("VMOUSE_PRESENT=0");
    EXPECT_NE(run.exit_code, 0);
    EXPECT_NE(run.err.find("no mouse 3a7c:51e2 found"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(home_ / "Data"));
    EXPECT_EQ(ReadText(trace()).find("SET "), std::string::npos);
}

TEST_F(ApplyTest, MissingPlugInChangesNothing) {
    fs::remove(home_ / "Torvane.so");
    const ApplyRun run = Apply();
    EXPECT_NE(run.exit_code, 0);
    EXPECT_NE(run.err.find("device plug-in unavailable"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(home_ / "Data"));
}

} // namespace
