// The profile bar's operations on the profile list and .pbin files.

#include "common/name_text.h"
#include "core/config/temp_folder.h"
#include "core/library/library_fixture.h"
#include "model/profile_defaults.h"
#include "model/profile_ops.h"
#include "model/record_file.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace mousecfg::testing {
namespace {

// Keeps an in-memory profile list and a store under a temporary home. Seed replaces the list and
// saves it, and StoredNames reads profile.bin back, so each test compares memory with disk after
// every operation.
class ProfileOps : public ::testing::Test {
  protected:
    static ProfileRecord Named(std::u16string_view name) {
        ProfileRecord record = MakeDefaultRecord(3335);
        WriteName(record.profile_name, name);
        return record;
    }

    void Seed(std::initializer_list<const char16_t*> names) {
        profiles_.clear();
        for (const char16_t* name : names) {
            profiles_.push_back(Named(name));
        }
        // An assertion inside this void helper ends only the helper, but a failed save still fails
        // the test.
        ASSERT_TRUE(store_.SaveProfiles(profiles_).ok());
    }

    std::vector<std::string> Names(const ProfileList& profiles) const {
        std::vector<std::string> names;
        for (const ProfileRecord& profile : profiles) {
            names.push_back(Utf16ToUtf8(ReadName(profile.profile_name)));
        }
        return names;
    }
    std::vector<std::string> Names() const { return Names(profiles_); }
    std::vector<std::string> StoredNames() const {
        // Reads profile.bin as a run of whole records and converts each name to UTF-8.
        return Names(RecordsFromBytes<ProfileRecord>(FileBytes(store_.PathOf("profile.bin"))));
    }

    TempFolder home_;
    StoreFiles store_{home_.path() / "Data"};
    ProfileList profiles_;
};

TEST_F(ProfileOps, AddNamesTheProfileAfterTheCountWithChainedSuffixes) {
    struct Row {
        std::initializer_list<const char16_t*> existing;
        const char* expected;
    };
    // The new name is the base text plus the count after adding, 3 here. A case-insensitive clash
    // appends _1, and a clash with that appends _2 after it.
    const Row rows[] = {
        {{u"Profile1", u"Profile2"}, "Profile3"},
        {{u"Profile1", u"profile3"}, "Profile3_1"},
        {{u"Profile3", u"Profile3_1"}, "Profile3_1_2"},
    };
    // The template has light_mode 9 and its own name; the added profile takes its settings but not
    // its name.
    ProfileRecord defaults = MakeDefaultRecord(3104);
    defaults.light_mode = 9;
    WriteName(defaults.profile_name, u"template");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        Seed(row.existing);
        // AddProfile saves the list and returns the new profile's index, 2 for a list of two.
        auto added = AddProfile(profiles_, defaults, u"Profile", store_);
        ASSERT_TRUE(added.ok()) << added.error();
        EXPECT_EQ(*added, 2u);
        EXPECT_EQ(Names().back(), row.expected);
        EXPECT_EQ(profiles_.back().light_mode, 9);
        EXPECT_EQ(StoredNames(), Names());
    }
}

TEST_F(ProfileOps, DeleteSelectsTheSamePositionOrTheOneBefore) {
    struct Row {
        std::size_t deleted;
        std::size_t selected;
        std::vector<std::string> left;
    };
    // Deleting the last of three selects index 1, the one before. Deleting any other keeps the
    // same index, which now holds the next profile.
    const Row rows[] = {
        {2, 1, {"A", "B"}},
        {0, 0, {"B", "C"}},
        {1, 1, {"A", "C"}},
    };
    for (const Row& row : rows) {
        Seed({u"A", u"B", u"C"});
        auto selected = DeleteProfile(profiles_, row.deleted, store_);
        ASSERT_TRUE(selected.ok()) << selected.error();
        EXPECT_EQ(*selected, row.selected);
        EXPECT_EQ(Names(), row.left);
        EXPECT_EQ(StoredNames(), row.left);
    }
    // The only profile can't be deleted: CanDeleteProfile is false, DeleteProfile fails and the
    // list stays as it was.
    Seed({u"Only"});
    EXPECT_FALSE(CanDeleteProfile(profiles_));
    EXPECT_FALSE(DeleteProfile(profiles_, 0, store_).ok());
    EXPECT_EQ(Names(), std::vector<std::string>{"Only"});
}

TEST_F(ProfileOps, RenameIgnoresCaseOnlyChangesAndRefusesClashes) {
    Seed({u"Work", u"Game"});
    struct Row {
        std::u16string text;
        RenameOutcome outcome;
        std::string name_after;
    };
    // Rows run in order on profile 0. A case-only change is unchanged, the other name in another
    // case is refused, and empty is refused. A new name is stored, and 70 characters are cut to
    // 49.
    const Row rows[] = {
        {u"WORK", RenameOutcome::kUnchanged, "Work"},
        {u"game", RenameOutcome::kRefusedTaken, "Work"},
        {u"", RenameOutcome::kRefusedEmpty, "Work"},
        {u"Office 2", RenameOutcome::kRenamed, "Office 2"},
        {std::u16string(70, u'w'), RenameOutcome::kRenamed, std::string(49, 'w')},
    };
    for (const Row& row : rows) {
        auto outcome = RenameProfile(profiles_, 0, row.text, store_);
        ASSERT_TRUE(outcome.ok()) << outcome.error();
        EXPECT_EQ(*outcome, row.outcome);
        EXPECT_EQ(Names()[0], row.name_after);
        EXPECT_EQ(StoredNames()[0], row.name_after);
    }
}

TEST_F(ProfileOps, ResetKeepsTheName) {
    Seed({u"Mine"});
    profiles_[0].light_mode = 1;
    ProfileRecord defaults = MakeDefaultRecord(3335);
    WriteName(defaults.profile_name, u"Default");
    // ResetProfile copies the defaults except the name. Once the defaults' name is rewritten to
    // Mine, the two records match byte for byte.
    ResetProfile(profiles_[0], defaults);
    WriteName(defaults.profile_name, u"Mine");
    EXPECT_EQ(std::memcmp(&profiles_[0], &defaults, sizeof defaults), 0);
}

TEST_F(ProfileOps, ImportAndExportRoundTrip) {
    Seed({u"Game", u"Game_1"});
    ProfileRecord game = Named(u"Game");
    // A byte in a reserved field is set, so the round trip shows that every byte is carried, not
    // only named fields.
    game.buttons[3].reserved_1764[10] = 0x5A;
    const auto file = home_.path() / "shared.pbin";
    ASSERT_TRUE(ExportProfile(game, file, store_).ok());
    // The exported file holds exactly the one record's bytes and nothing else.
    EXPECT_EQ(FileBytes(file), BytesFromRecords(std::span<const ProfileRecord>(&game, 1)));

    // Importing Game into a list holding Game and Game_1 names it Game_2 and appends it at index
    // 2. Apart from the name, it equals the exported record.
    auto index = ImportProfile(profiles_, file, store_);
    ASSERT_TRUE(index.ok()) << index.error();
    EXPECT_EQ(*index, 2u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Game", "Game_1", "Game_2"}));
    EXPECT_EQ(StoredNames(), Names());
    WriteName(game.profile_name, u"Game_2");
    EXPECT_EQ(std::memcmp(&profiles_[2], &game, sizeof game), 0);
}

TEST_F(ProfileOps, ImportRefusesFilesOfAnyOtherSize) {
    Seed({u"A"});
    for (const std::size_t size : {std::size_t{0}, sizeof(ProfileRecord) - 1,
                                   sizeof(ProfileRecord) + 1, 2 * sizeof(ProfileRecord)}) {
        const auto file = home_.path() / "odd.pbin";
        WriteFileBytes(file, std::vector<std::uint8_t>(size, 0));
        auto index = ImportProfile(profiles_, file, store_);
        ASSERT_FALSE(index.ok());
        // Any size other than exactly one record is refused, and the error names the file and its
        // byte count.
        EXPECT_NE(index.error().find(file.string() + " has " + std::to_string(size) + " bytes"),
                  std::string::npos)
            << index.error();
        EXPECT_EQ(Names(), std::vector<std::string>{"A"});
    }
}

// A file picked by mistake may be huge or not a file at all: it is refused
// from what the folder says about it, before anything is read.
TEST_F(ProfileOps, ImportRefusesHugeFilesAndPipesWithoutReadingThem) {
    Seed({u"A"});
    const auto huge = home_.path() / "huge.pbin";
    WriteFileBytes(huge, {});
    // 64 shifted left by 30 is 68719476736 bytes, the count the error must report.
    std::filesystem::resize_file(huge, std::uintmax_t{64} << 30); // sparse: takes no disk
    auto index = ImportProfile(profiles_, huge, store_);
    ASSERT_FALSE(index.ok());
    EXPECT_NE(index.error().find("has 68719476736 bytes"), std::string::npos) << index.error();

    const auto pipe = home_.path() / "pipe.pbin";
    // mkfifo makes a named pipe, which the import must reject as not a regular file.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    index = ImportProfile(profiles_, pipe, store_); // opening it would wait for a writer
    ASSERT_FALSE(index.ok());
    EXPECT_NE(index.error().find("not a regular file"), std::string::npos) << index.error();
    EXPECT_EQ(Names(), std::vector<std::string>{"A"});
}

TEST_F(ProfileOps, AnUnnamedProfileIsNamedAfterItsFile) {
    Seed({u"A"});
    // A default record has an empty name, so the import takes the file's stem, Travel, as the
    // name.
    ProfileRecord unnamed = MakeDefaultRecord(3335);
    ASSERT_TRUE(ExportProfile(unnamed, home_.path() / "Travel.pbin", store_).ok());
    ASSERT_TRUE(ImportProfile(profiles_, home_.path() / "Travel.pbin", store_).ok());
    EXPECT_EQ(Names().back(), "Travel");
}

} // namespace
} // namespace mousecfg::testing
