// Where an export may write: the kind's extension, a folder as target, and
// never one of the program's store files.

#include "core/config/temp_folder.h"
#include "core/library/library_fixture.h"
#include "model/export_target.h"
#include "model/profile_ops.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace mousecfg::testing {
namespace {

namespace fs = std::filesystem;

// Builds a Data store holding three 8-byte store files, an empty out folder, and link.pbin, a
// symbolic link to the store's macro.bin, so one test row can name a store file by another path.
class ExportTargetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(home_.path() / "Data");
        fs::create_directories(home_.path() / "out");
        for (const char* store : {"Data.bin", "profile.bin", "macro.bin"}) {
            WriteFileBytes(home_.path() / "Data" / store, std::vector<std::uint8_t>(8, 1));
        }
        fs::create_symlink(home_.path() / "Data" / "macro.bin", home_.path() / "link.pbin");
    }

    TempFolder home_;
    // ExportTarget and ExportProfile check every target against the store files under Data.
    StoreFiles store_{home_.path() / "Data"};
};

TEST_F(ExportTargetTest, NamesTheFileOrRefusesIt) {
    struct Row {
        const char* file;
        const char16_t* name;
        const char* target; // relative to the home folder; null: refused
        const char* error = "";
    };
    // A name without an extension gets .pbin and .txt is kept, while .mbin and .GBINS are refused.
    // A folder target takes the profile name with separators and control characters replaced by
    // underscores, and an empty or .. name becomes unnamed. Refusals are matched by a substring of
    // the error.
    const Row rows[] = {
        {"mine", u"Game", "mine.pbin"},
        {"mine.PBIN", u"Game", "mine.PBIN"},
        {"mine.txt", u"Game", "mine.txt"},
        {"out", u"Game", "out/Game.pbin"},
        {"out", u"a/b\\c\n", "out/a_b_c_.pbin"},
        {"out",
         u"\x1B[1m\x7F\x9B"
         u"2J\xA0",
         "out/_[1m__2J\u00A0.pbin"}, // C0, DEL and C1 alike; U+00A0 is no control
        {"out", u"", "out/unnamed.pbin"},
        {"out", u"..", "out/unnamed.pbin"},
        {"mine.mbin", u"Game", nullptr, "a .mbin file holds something else; use .pbin"},
        {"mine.GBINS", u"Game", nullptr, "use .pbin"},
        {"missing/", u"Game", nullptr, "there is no such folder"},
        {"Data/profile.bin", u"Game", nullptr, "the program's own profile.bin"},
        {"Data/../Data/Data.bin", u"Game", nullptr, "the program's own Data.bin"},
        {"link.pbin", u"Game", nullptr, "the program's own macro.bin"},
        {"Data/gun.bin", u"Game", nullptr, "the program's own gun.bin"}, // not made yet
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const auto target = ExportTarget(home_.path() / row.file, kProfileFile, row.name, store_);
        if (row.target == nullptr) {
            ASSERT_FALSE(target.ok());
            EXPECT_NE(target.error().find(row.error), std::string::npos) << target.error();
            continue;
        }
        ASSERT_TRUE(target.ok()) << target.error();
        EXPECT_EQ(*target, home_.path() / row.target);
    }
}

TEST_F(ExportTargetTest, ARefusedExportLeavesTheStoreAsItWas) {
    const ProfileRecord profile{};
    const auto before = FileBytes(home_.path() / "Data" / "profile.bin");
    // Exporting onto profile.bin must fail and leave its bytes as they were.
    EXPECT_FALSE(ExportProfile(profile, home_.path() / "Data" / "profile.bin", store_).ok());
    EXPECT_EQ(FileBytes(home_.path() / "Data" / "profile.bin"), before);
    // Exporting into a folder with an empty profile name writes unnamed.pbin holding exactly one
    // record.
    ASSERT_TRUE(ExportProfile(profile, home_.path() / "out", store_).ok());
    EXPECT_EQ(fs::file_size(home_.path() / "out" / "unnamed.pbin"), sizeof(ProfileRecord));
}

} // namespace
} // namespace mousecfg::testing
