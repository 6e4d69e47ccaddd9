#pragma once
// The built mousectl run as a user or a script runs it, on a program folder
// of its own (MOUSECFG_HOME = a fresh temporary folder).

#include "core/config/temp_folder.h"
#include "core/library/library_fixture.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/wait.h>

namespace mousecfg::testing {

namespace fs = std::filesystem;

struct CommandRun {
    int exit_code = -1;
    std::string out;
    std::string err;
};

class MousectlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        binary_ = fs::path(MOUSECFG_BUILD_HOME) / "mousectl";
        ASSERT_TRUE(fs::exists(binary_)) << "mousectl is not built: " << binary_;
    }

    CommandRun Invoke(const std::string& arguments) const {
        const fs::path err = home_.path() / "stderr.txt";
        // The desktop's pointer settings stay out of reach unless a test
        // names a desktop itself.
        const std::string command = "MOUSECFG_HOME='" + home_.path().string() +
                                    "' MOUSECFG_POINTER=\"${MOUSECFG_POINTER:-none}\" " +
                                    binary_.string() + " " + arguments + " 2>'" + err.string() +
                                    "'";
        CommandRun run;
        FILE* pipe = ::popen(command.c_str(), "r");
        std::array<char, 4096> buffer;
        while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
            run.out.append(buffer.data(), got);
        }
        const int status = ::pclose(pipe);
        run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        const auto bytes = FileBytes(err);
        run.err.assign(bytes.begin(), bytes.end());
        return run;
    }

    CommandRun Expect0(const std::string& arguments) const {
        CommandRun run = Invoke(arguments);
        EXPECT_EQ(run.exit_code, 0) << arguments << "\n" << run.out << run.err;
        return run;
    }

    std::string Path(const std::string& name) const { return (home_.path() / name).string(); }

    // Every file of the Data folder with its bytes.
    std::map<std::string, std::vector<std::uint8_t>> DataFiles() const {
        std::map<std::string, std::vector<std::uint8_t>> files;
        for (const auto& entry : fs::directory_iterator(home_.path() / "Data")) {
            files[entry.path().filename().string()] = FileBytes(entry.path());
        }
        return files;
    }

    static bool Has(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }

    TempFolder home_;
    fs::path binary_;
};

} // namespace mousecfg::testing
