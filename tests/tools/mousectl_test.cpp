// The data-file commands of the built mousectl, run as a user would.
#include "common/name_text.h"
#include "model/profile_defaults.h"
#include "model/record_file.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace mousecfg {
namespace {

namespace fs = std::filesystem;

// The result of one shell run. Because Invoke appends 2>&1, output holds stdout and stderr in the
// order they reached the shared pipe.
struct CommandRun {
    int exit_code;
    std::string output; // stdout and stderr
};

class Mousectl : public testing::Test {
  protected:
    // A missing binary fails the test before any folder is made. mkdtemp replaces the trailing
    // XXXXXX in place, so the pattern string becomes the new folder's path.
    void SetUp() override {
        binary_ = fs::path(MOUSECFG_BUILD_HOME) / "mousectl";
        if (!fs::exists(binary_)) {
            FAIL() << "mousectl is not built: " << binary_;
        }
        std::string pattern = (fs::temp_directory_path() / "mousecfg-ctl-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    // folder_ stays empty when SetUp stopped early, and then nothing is removed.
    void TearDown() override {
        if (!folder_.empty()) {
            fs::remove_all(folder_);
        }
    }

    // Runs the command through the shell and reads the pipe in 4096-byte chunks until fread
    // returns 0. pclose returns the wait status, and a run ended by a signal reports exit code -1.
    CommandRun Invoke(const std::string& arguments) const {
        const std::string command = binary_.string() + " " + arguments + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        CommandRun run{-1, ""};
        std::array<char, 4096> buffer;
        while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
            run.output.append(buffer.data(), got);
        }
        const int status = ::pclose(pipe);
        run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    fs::path binary_;
    fs::path folder_;
};

TEST_F(Mousectl, MakeDefaultWritesTheDefaultRecord) {
    const fs::path out = folder_ / "Mine.pbin";
    // The name is passed as UTF-8 bytes and compared with a record named through the UTF-16
    // u"Zoë", so the command must convert between the two.
    const CommandRun run =
        Invoke("make-default --sensor 3104 --name Zo\xC3\xAB -o " + out.string());
    ASSERT_EQ(run.exit_code, 0) << run.output;
    std::ifstream file(out, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    // The file must be exactly one record long and byte-for-byte equal to the default record for
    // sensor 3104, with the name written into it.
    ASSERT_EQ(bytes.size(), 59088u);
    ProfileRecord expected = MakeDefaultRecord(3104);
    WriteName(expected.profile_name, u"Zoë");
    EXPECT_EQ(bytes, BytesFromRecords(std::span(&expected, 1)));

    const CommandRun shown = Invoke("inspect " + out.string() + " --sensor 3104");
    EXPECT_EQ(shown.exit_code, 0) << shown.output;
    EXPECT_NE(shown.output.find("name: Zo\xC3\xAB"), std::string::npos) << shown.output;
    EXPECT_NE(shown.output.find("value 25 = 1000 DPI"), std::string::npos) << shown.output;
}

TEST_F(Mousectl, WrongSizesAndBadArgumentsFail) {
    const fs::path short_file = folder_ / "short.pbin";
    std::ofstream(short_file, std::ios::binary) << "not a profile";
    // "not a profile" is 13 bytes, and the error must report that size.
    const CommandRun run = Invoke("inspect " + short_file.string());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.output.find("has 13 bytes"), std::string::npos) << run.output;

    // A non-numeric sensor, a missing -o output and a file that does not exist must each end with
    // exit code 1.
    EXPECT_EQ(Invoke("make-default --sensor twelve -o x.pbin").exit_code, 1);
    EXPECT_EQ(Invoke("make-default --sensor 3335").exit_code, 1);
    EXPECT_EQ(Invoke("inspect " + (folder_ / "absent.bin").string()).exit_code, 1);
}

} // namespace
} // namespace mousecfg
