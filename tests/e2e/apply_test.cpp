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

    ApplyRun Apply(const std::string& mouse_env = "") { return Run("apply", mouse_env); }

    ApplyRun Run(const std::string& arguments, const std::string& mouse_env) {
        const fs::path out = home_ / "out.txt";
        const fs::path err = home_ / "err.txt";
        const std::string command =
            "MOUSECFG_HOME='" + home_.string() + "' VMOUSE_TRACE='" + trace().string() +
            "' VMOUSE_KEY='Qv4#tZ' VMOUSE_STATUS=a1b20cc3d4e5 MOUSECFG_POINTER=none " + mouse_env +
            " '" MOUSECTL_PROGRAM "' " + arguments + " >'" + out.string() + "' 2>'" + err.string() +
            "'";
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

// The mouse refuses some calls: nothing is retried, the stores are still
// saved, and the command says what was refused and fails.
TEST_F(ApplyTest, RefusedFramesAndPacketsAreCountedAndFail) {
    const struct {
        const char* faults;
        const char* refused;
    } cases[] = {
        {"fail write 2", "refused 0 of 17 frames and 2 of 8 packets"},
        {"fail get 1", "refused 1 of 16 frames and 0 of 8 packets"}, // no status write then
        {"fail set 1000; fail write 1000", "refused 16 of 17 frames and 8 of 8 packets"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faults);
        fs::remove_all(home_ / "Data");
        const ApplyRun run =
            Run("apply --no-pointer", std::string("VMOUSE_FAULTS='") + c.faults + "'");
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("the mouse " + std::string(c.refused) + " of profile 1"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(fs::file_size(home_ / "Data" / "profile.bin"), 59088u);
        EXPECT_EQ(fs::file_size(home_ / "Data" / "Data.bin"), 8u);
    }
}

// status: a query that fails is an error, and the reason given fits what the
// mouse did (the Password is blamed only when frames go in and nothing comes
// back); extra words are refused.
TEST_F(ApplyTest, StatusSaysWhyAQueryFailedAndFails) {
    const struct {
        const char* env;
        int exit_code;
        const char* err;
    } cases[] = {
        {"", 0, ""},
        {"VMOUSE_FAULTS='fail set 1000; fail get 1000'", 1,
         "refused the status request (was it unplugged?)"},
        {"VMOUSE_FAULTS='fail get 1000'", 1,
         "takes requests but answers none; does it use the Password of Data.ini?"},
        {"VMOUSE_FAULTS='fail get 1'", 1, "did not answer its status query"},
        {"VMOUSE_KEY='other!'", 1, "does it use the Password of Data.ini?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env);
        const ApplyRun run = Run("status", c.env);
        EXPECT_EQ(run.exit_code, c.exit_code) << run.out << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        EXPECT_NE(run.out.find("device    present"), std::string::npos) << run.out;
    }
    const ApplyRun extra = Run("status now", "");
    EXPECT_EQ(extra.exit_code, 1);
    EXPECT_NE(extra.err.find("status takes no arguments"), std::string::npos) << extra.err;
    EXPECT_EQ(Run("apply now", "").exit_code, 1);
    EXPECT_FALSE(fs::exists(home_ / "Data"));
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

// A plug-in cut short (a copy that stopped half-way) is refused before the
// system loader maps it, which would end the process with a bus error.
TEST_F(ApplyTest, APlugInCutShortIsRefusedLikeAMissingOne) {
    for (const std::uintmax_t size : {std::uintmax_t{20000}, std::uintmax_t{100}}) {
        SCOPED_TRACE(size);
        fs::resize_file(home_ / "Torvane.so", size);
        const ApplyRun run = Apply();
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_NE(run.err.find("device plug-in unavailable: cannot load " +
                               (home_ / "Torvane.so").string() +
                               ": not a complete shared library for this machine"),
                  std::string::npos)
            << run.err;
        EXPECT_FALSE(fs::exists(home_ / "Data"));
    }
}

} // namespace
