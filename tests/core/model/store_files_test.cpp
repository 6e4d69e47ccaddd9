/*
 * Drives StoreFiles against real folders: each test builds a Data folder by hand, runs LoadAll,
 * LookAtCurrentProfile or a save, and then compares bytes and the folder listing. Loading in the
 * default mode may create missing stores and set aside damaged or unreadable ones, while
 * StoreAccess::kReadOnly must only report problems. Saves go through a temporary whose name starts
 * with a dot and carries the process id and a counter. A failed save therefore leaves the old file
 * whole, and the next writable start removes the temporaries of dead processes. The AtomicFile
 * tests cover SaveFileAtomically, ReadableFile and ReadWholeFile directly.
 */
#include "common/name_text.h"
#include "model/profile_defaults.h"
#include "model/record_file.h"
#include "model/store_files.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mousecfg {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    // Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    // Creates or truncates the file, so an empty vector leaves an empty file.
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A program folder of its own for each test; the stores live in its Data.
class Stores : public testing::Test {
  protected:
    // mkdtemp replaces the XXXXXX and creates the folder, so each test gets a home of its own;
    // Data itself is left for each test to create or not.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "mousecfg-stores-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        home_ = pattern;
    }
    // Removes everything a test left behind, including set-aside copies and fifos.
    void TearDown() override { fs::remove_all(home_); }

    fs::path data() const { return home_ / "Data"; }
    StoreFiles store() const { return StoreFiles(data()); }

    // Three different profiles with stale units after their names' terminators.
    static std::vector<ProfileRecord> ThreeProfiles() {
        // Each name is written over '#' fill, so stale units follow its terminator. Reserved byte
        // 5 differs per profile and a button's reserved byte is set, so a round trip must keep
        // bytes beyond the named fields.
        std::vector<ProfileRecord> profiles;
        for (int i = 0; i < 3; ++i) {
            ProfileRecord record = MakeDefaultRecord(3104);
            std::fill(std::begin(record.profile_name), std::end(record.profile_name), u'#');
            WriteName(record.profile_name, u"P" + Utf8ToUtf16(std::to_string(i)));
            record.reserved_314[5] = static_cast<std::uint8_t>(0x40 + i);
            record.buttons[31].reserved_232[100] = 0x7E;
            profiles.push_back(record);
        }
        return profiles;
    }

    std::vector<fs::path> Listing() const {
        std::vector<fs::path> names;
        for (const auto& entry : fs::directory_iterator(data())) {
            names.push_back(entry.path().filename());
        }
        // Sorted so results do not depend on directory order; 'Data.bin' sorts before
        // 'profile.bin', and 'profile.bin' before any longer name that starts with it.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path home_;
};

TEST_F(Stores, FreshFolderGetsIndexAndFirstProfileOnly) {
    // Writable mode on an empty home creates Data, an index of 8 zero bytes and one default
    // profile named from the prefix, u"Profile" plus "1".
    const LoadedStores loaded = store().LoadAll(3335, u"Profile");
    EXPECT_TRUE(loaded.problems.empty());
    ASSERT_EQ(loaded.profiles.size(), 1u);
    EXPECT_EQ(ReadName(loaded.profiles[0].profile_name), u"Profile1");
    // The index points at that only profile.
    EXPECT_EQ(loaded.index.current_profile_index, 0);
    EXPECT_TRUE(loaded.macros.empty());
    EXPECT_TRUE(loaded.guns.empty());
    EXPECT_EQ(ReadBytes(data() / "Data.bin"), std::vector<std::uint8_t>(8, 0));
    // One record: 336 header bytes plus 32 entries of 1836 bytes.
    EXPECT_EQ(fs::file_size(data() / "profile.bin"), 59088u);
    // Macro and gun stores are not created when they are absent.
    EXPECT_EQ(Listing(), (std::vector<fs::path>{"Data.bin", "profile.bin"}));
}

TEST_F(Stores, ThreeRecordsRoundTripByteForByte) {
    fs::create_directories(data());
    const auto image = BytesFromRecords(std::span<const ProfileRecord>(ThreeProfiles()));
    WriteBytes(data() / "profile.bin", image);
    // The first four bytes are the little-endian index 2; the next four are the reserved field,
    // read back as 0x44332211.
    WriteBytes(data() / "Data.bin", {2, 0, 0, 0, 0x11, 0x22, 0x33, 0x44});
    MacroRecord macro{};
    WriteName(macro.macro_name, u"m");
    macro.action_count = 3;
    GunRecord gun{};
    gun.bullet_count = 30;
    const auto macro_image = BytesFromRecords(std::span(&macro, 1));
    const auto gun_image = BytesFromRecords(std::span(&gun, 1));
    WriteBytes(data() / "macro.bin", macro_image);
    WriteBytes(data() / "gun.bin", gun_image);

    const LoadedStores loaded = store().LoadAll(3335, u"Profile");
    EXPECT_TRUE(loaded.problems.empty());
    ASSERT_EQ(loaded.profiles.size(), 3u);
    EXPECT_EQ(ReadName(loaded.profiles[2].profile_name), u"P2");
    // Index 2 lies inside the three-profile list, so it is kept as written.
    EXPECT_EQ(loaded.index.current_profile_index, 2);
    EXPECT_EQ(loaded.index.reserved, 0x44332211);
    ASSERT_EQ(loaded.macros.size(), 1u);
    EXPECT_EQ(loaded.macros[0].action_count, 3);
    ASSERT_EQ(loaded.guns.size(), 1u);

    // Each save writes the loaded lists back, and the result must match the files written by hand
    // byte for byte.
    ASSERT_TRUE(store().SaveProfiles(loaded.profiles).ok());
    ASSERT_TRUE(store().SaveCurrentIndex(loaded.index).ok());
    ASSERT_TRUE(store().SaveMacros(loaded.macros).ok());
    ASSERT_TRUE(store().SaveGuns(loaded.guns).ok());
    EXPECT_EQ(ReadBytes(data() / "profile.bin"), image);
    EXPECT_EQ(ReadBytes(data() / "Data.bin"),
              (std::vector<std::uint8_t>{2, 0, 0, 0, 0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(ReadBytes(data() / "macro.bin"), macro_image);
    EXPECT_EQ(ReadBytes(data() / "gun.bin"), gun_image);
    EXPECT_EQ(Listing().size(), 4u); // no temporary or damaged files left behind
}

TEST_F(Stores, PartialRecordIsDroppedAndTheFileKeptAsideBeforeTheRewrite) {
    fs::create_directories(data());
    auto image = BytesFromRecords(std::span<const ProfileRecord>(ThreeProfiles()));
    // Cut to two whole records plus 100 bytes of the third.
    image.resize(2 * sizeof(ProfileRecord) + 100);
    WriteBytes(data() / "profile.bin", image);

    const LoadedStores loaded = store().LoadAll(3335, u"Profile");
    ASSERT_EQ(loaded.profiles.size(), 2u);
    ASSERT_EQ(loaded.problems.size(), 1u);
    EXPECT_NE(loaded.problems[0].find("partial record"), std::string::npos);
    EXPECT_EQ(ReadBytes(data() / "profile.bin"), image); // loading alone changes nothing

    ASSERT_TRUE(store().SaveProfiles(loaded.profiles).ok());
    // The save keeps only the two whole records.
    EXPECT_EQ(fs::file_size(data() / "profile.bin"), 2 * sizeof(ProfileRecord));
    const auto names = Listing();
    ASSERT_EQ(names.size(), 3u); // Data.bin, profile.bin, the damaged copy
    // Third in sorted order, after Data.bin and profile.bin, because profile.bin is a prefix of
    // its name.
    const fs::path kept = names[2];
    EXPECT_EQ(kept.string().rfind("profile.bin.damaged-", 0), 0u) << kept;
    // The copy holds the file as it was, partial bytes included.
    EXPECT_EQ(ReadBytes(data() / kept), image);

    ASSERT_TRUE(store().SaveProfiles(loaded.profiles).ok());
    EXPECT_EQ(Listing().size(), 3u); // a whole file is not copied again
}

TEST_F(Stores, ShortIndexAndEmptyProfileFileCountAsMissing) {
    fs::create_directories(data());
    // Three bytes, short of the 8 an index needs.
    WriteBytes(data() / "Data.bin", {5, 0, 0});
    WriteBytes(data() / "profile.bin", {});
    WriteBytes(data() / "macro.bin", {});

    const LoadedStores loaded = store().LoadAll(3335, u"Profile");
    EXPECT_EQ(loaded.index.current_profile_index, 0);
    ASSERT_EQ(loaded.profiles.size(), 1u);
    EXPECT_EQ(ReadName(loaded.profiles[0].profile_name), u"Profile1");
    // The short index is replaced by 8 zero bytes, and its old bytes are kept aside as
    // Data.bin.damaged-*.
    EXPECT_EQ(ReadBytes(data() / "Data.bin"), std::vector<std::uint8_t>(8, 0));
    // An empty profile.bin counts as missing and is rewritten with one default profile.
    EXPECT_EQ(fs::file_size(data() / "profile.bin"), 59088u);
    EXPECT_EQ(fs::file_size(data() / "macro.bin"), 0u); // an empty library stays as it is
    EXPECT_FALSE(fs::exists(data() / "gun.bin"));
    const auto names = Listing();
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [](const fs::path& name) {
        return name.string().rfind("Data.bin.damaged-", 0) == 0;
    }));
}

// Commands that only look: whatever the folder holds, nothing is written, and
// what is wrong with it comes back as a problem.
TEST_F(Stores, ReadOnlyLoadingNeverWrites) {
    // One whole record and 3 extra bytes, so the problem names a partial record of 3 bytes.
    const auto partial = std::vector<std::uint8_t>(sizeof(ProfileRecord) + 3, 7);
    const struct {
        const char* what;
        std::vector<std::pair<const char*, std::vector<std::uint8_t>>> files;
        const char* problem; // "" = none
    } cases[] = {
        {"no Data folder", {}, ""},
        {"short Data.bin", {{"Data.bin", {5, 0, 0}}}, "Data.bin has 3 bytes"},
        {"partial profile", {{"profile.bin", partial}}, "partial record of 3 bytes"},
        {"empty profile.bin", {{"profile.bin", {}}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no Data folder, which is created only when the case writes files
        // into it.
        fs::remove_all(data());
        if (!c.files.empty()) {
            fs::create_directories(data());
        }
        for (const auto& [name, bytes] : c.files) {
            WriteBytes(data() / name, bytes);
        }
        // kReadOnly: no file or folder may be created, moved or rewritten.
        const LoadedStores loaded = store().LoadAll(3335, u"Profile", StoreAccess::kReadOnly);
        // Even with no stores, the load returns a default profile in memory.
        EXPECT_FALSE(loaded.profiles.empty());
        // An empty problem string in the table means the load must report no problem.
        if (std::string(c.problem).empty()) {
            EXPECT_TRUE(loaded.problems.empty());
        } else {
            ASSERT_EQ(loaded.problems.size(), 1u);
            EXPECT_NE(loaded.problems[0].find(c.problem), std::string::npos) << loaded.problems[0];
        }
        // No Data folder is created when there was none.
        EXPECT_EQ(fs::exists(data()), !c.files.empty());
        for (const auto& [name, bytes] : c.files) {
            EXPECT_EQ(ReadBytes(data() / name), bytes) << name;
        }
        if (fs::exists(data())) {
            // Nothing appears beside the case's own files: no default store, temporary or
            // set-aside copy.
            EXPECT_EQ(Listing().size(), c.files.size());
        }
    }
}

// A store that is there but cannot be read (here: not a plain file at all)
// is not replaced at start; its first save moves it aside, under a name of
// its own, and writes the new file in its place.
TEST_F(Stores, AnUnreadableStoreIsSetAsideBeforeItsFirstSave) {
    fs::create_directories(data());
    // The fifos exist under the store names but are not regular files, so they cannot be read as
    // stores.
    ASSERT_EQ(::mkfifo((data() / "profile.bin").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((data() / "Data.bin").c_str(), 0600), 0);
    const StoreFiles files(data());
    const LoadedStores loaded = files.LoadAll(3335, u"Profile");
    // Both store names are reported, in name order.
    EXPECT_EQ(loaded.unreadable, (std::vector<std::string>{"Data.bin", "profile.bin"}));
    ASSERT_EQ(loaded.profiles.size(), 1u);
    // Data.bin is made at start as always, but only once the old one is aside.
    EXPECT_EQ(fs::file_size(data() / "Data.bin"), 8u);
    // profile.bin stays a fifo until profiles are saved.
    EXPECT_TRUE(fs::is_fifo(data() / "profile.bin"));

    ASSERT_TRUE(files.SaveProfiles(loaded.profiles).ok());
    // The first save of profiles moves the fifo aside and writes a single default record of 59088
    // bytes.
    EXPECT_EQ(fs::file_size(data() / "profile.bin"), 59088u);
    std::vector<std::string> aside;
    for (const fs::path& name : Listing()) {
        if (fs::is_fifo(data() / name)) {
            // Keeps the name up to the first '-', dropping the suffix that makes each set-aside
            // name unique.
            aside.push_back(name.string().substr(0, name.string().find('-')));
        }
    }
    EXPECT_EQ(aside, (std::vector<std::string>{"Data.bin.unreadable", "profile.bin.unreadable"}));
    ASSERT_TRUE(files.SaveProfiles(loaded.profiles).ok());
    // Data.bin, profile.bin and the two set-aside fifos; the second save moves nothing.
    EXPECT_EQ(Listing().size(), 4u); // set aside once
}

// A save killed half-way leaves its temporary file; the next start clears
// away those of processes that are gone, and nothing else.
TEST_F(Stores, TemporariesOfSavesThatDiedAreRemovedAtStart) {
    // A child that exits at once and is reaped gives the id of a process known to be gone.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child);
    const std::string self = std::to_string(::getpid());
    fs::create_directories(data());
    // Each kept name misses one part of the pattern: a living process (this one, or pid 1), a pid
    // that is not a number, a name that is not a store, or no leading dot.
    const std::vector<std::string> kept = {".gun.bin.tmp-" + self + "-3", ".macro.bin.tmp-1-0",
                                           ".macro.bin.tmp-x-0", ".notes.tmp-" + dead + "-0",
                                           "macro.bin.tmp-" + dead + "-0"};
    // A leading dot, a store name, a dead pid and a counter: what a killed save leaves.
    const std::vector<std::string> stale = {".macro.bin.tmp-" + dead + "-0",
                                            ".profile.bin.tmp-" + dead + "-12"};
    for (const auto& names : {kept, stale}) {
        for (const std::string& name : names) {
            WriteBytes(data() / name, {1});
        }
    }
    // True when every name in the list is present in Data.
    const auto exists = [&](const std::vector<std::string>& names) {
        return std::all_of(names.begin(), names.end(),
                           [&](const std::string& name) { return fs::exists(data() / name); });
    };
    (void)store().LoadAll(3335, u"Profile", StoreAccess::kReadOnly);
    EXPECT_TRUE(exists(stale)); // looking removes nothing
    (void)store().LoadAll(3335, u"Profile");
    // Kept names survive the writable load; only the stale ones are removed.
    EXPECT_TRUE(exists(kept));
    EXPECT_TRUE(std::none_of(stale.begin(), stale.end(),
                             [&](const std::string& name) { return fs::exists(data() / name); }));
}

TEST_F(Stores, IndexOutsideTheListSelectsTheFirstProfile) {
    fs::create_directories(data());
    WriteBytes(data() / "profile.bin",
               BytesFromRecords(std::span<const ProfileRecord>(ThreeProfiles())));
    // Index 3 with three profiles is one past the end.
    WriteBytes(data() / "Data.bin", {3, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(store().LoadAll(3335, u"Profile").index.current_profile_index, 0);
    // All ones in the index field also lie outside the list and give the first profile.
    WriteBytes(data() / "Data.bin", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
    EXPECT_EQ(store().LoadAll(3335, u"Profile").index.current_profile_index, 0);
}

TEST_F(Stores, DataBeingAPlainFileIsAClearErrorAndTheFileSurvives) {
    // data() is created as a plain file, so the Data folder cannot be made.
    WriteBytes(data(), {'k', 'e', 'e', 'p'});
    const LoadedStores loaded = store().LoadAll(3335, u"Profile");
    ASSERT_EQ(loaded.profiles.size(), 1u); // the program still runs on a first profile
    ASSERT_FALSE(loaded.problems.empty());
    // Even an empty macro list needs the folder, so the save must fail.
    const Status saved = store().SaveMacros({});
    ASSERT_FALSE(saved.ok());
    EXPECT_NE(saved.error().find("is a file, not a folder"), std::string::npos) << saved.error();
    // The plain file is neither removed nor replaced.
    EXPECT_EQ(ReadBytes(data()), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
}

TEST_F(Stores, FailedWriteLeavesTheOldFileIntact) {
    fs::create_directories(data());
    const auto image = BytesFromRecords(std::span<const ProfileRecord>(ThreeProfiles()));
    WriteBytes(data() / "profile.bin", image);
    // A disk that fills up half-way through the new file.
    const StoreFiles full_disk(data(), [](int fd, std::span<const std::uint8_t> bytes) {
        WriteAllToFd(fd, bytes.first(bytes.size() / 2));
        errno = ENOSPC;
        return false;
    });
    // One default profile, which would replace the three on disk if the save went through.
    const Status saved = full_disk.SaveProfiles(ProfileList(1, MakeDefaultRecord(3335)));
    ASSERT_FALSE(saved.ok());
    // The error names the failed step and carries the errno text.
    EXPECT_NE(saved.error().find("write"), std::string::npos) << saved.error();
    EXPECT_NE(saved.error().find("No space left"), std::string::npos) << saved.error();
    EXPECT_EQ(ReadBytes(data() / "profile.bin"), image);
    EXPECT_EQ(Listing(), (std::vector<fs::path>{"profile.bin"})); // temporary file removed
}

// A load that leaves lists out, and the look at the current profile alone,
// report what a whole read-only load reports and agree with it on what they
// do read.
TEST_F(Stores, NarrowLoadsAgreeWithAWholeLoad) {
    // The three-profile image shared by the cases below.
    const auto three = BytesFromRecords(std::span<const ProfileRecord>(ThreeProfiles()));
    MacroRecord macro{};
    WriteName(macro.macro_name, u"m");
    const auto macros = BytesFromRecords(std::span<const MacroRecord>(&macro, 1));
    const struct {
        const char* what;
        std::vector<std::pair<const char*, std::vector<std::uint8_t>>> files;
        // When set, profile.bin is made a fifo after the files are written.
        bool fifo_profiles = false;
    } cases[] = {
        {"second of three", {{"Data.bin", {1, 0, 0, 0, 9, 0, 0, 0}}, {"profile.bin", three}}},
        {"index outside", {{"Data.bin", {7, 0, 0, 0, 0, 0, 0, 0}}, {"profile.bin", three}}},
        {"no profile.bin, short Data.bin", {{"Data.bin", {2}}, {"macro.bin", macros}}},
        {"partial macro.bin",
         {{"profile.bin", three}, {"macro.bin", std::vector<std::uint8_t>(900, 1)}}},
        {"profile.bin not a file", {{"gun.bin", {}}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data());
        fs::create_directories(data());
        for (const auto& [name, bytes] : c.files) {
            WriteBytes(data() / name, bytes);
        }
        if (c.fifo_profiles) {
            ASSERT_EQ(::mkfifo((data() / "profile.bin").c_str(), 0600), 0);
        }
        // The whole read-only load is the reference that the narrow load and the look must agree
        // with.
        const auto whole = store().LoadAll(3335, u"Profile", StoreAccess::kReadOnly);
        // Only the second list flag is set: macros load as in the whole load, while guns stay
        // empty.
        const auto narrow =
            store().LoadAll(3335, u"Profile", StoreAccess::kReadOnly, {false, true, false});
        const CurrentProfileLook look = store().LookAtCurrentProfile(3335, u"Profile");

        // Leaving lists out must not hide problems or unreadable stores that a whole load reports.
        EXPECT_EQ(narrow.problems, whole.problems);
        EXPECT_EQ(narrow.unreadable, whole.unreadable);
        EXPECT_EQ(narrow.index.current_profile_index, whole.index.current_profile_index);
        EXPECT_EQ(BytesFromRecords(std::span<const MacroRecord>(narrow.macros.ToVector())),
                  BytesFromRecords(std::span<const MacroRecord>(whole.macros.ToVector())));
        EXPECT_TRUE(narrow.guns.empty());
        // Left out, a list with records stays empty; without any it still
        // gets the first profile.
        EXPECT_EQ(narrow.profiles.size(), whole.profiles.size() == 3 ? 0u : 1u);

        EXPECT_EQ(look.problems, whole.problems);
        EXPECT_EQ(look.index.current_profile_index, whole.index.current_profile_index);
        EXPECT_EQ(look.index.reserved, whole.index.reserved);
        // The count matches the whole load, which is 1 when no profile store holds records.
        EXPECT_EQ(look.profile_count, whole.profiles.size());
        // The whole load has already brought the index inside its profile list, so indexing with
        // it here stays in range.
        const auto current = static_cast<std::size_t>(whole.index.current_profile_index);
        // The look's single profile must match the current one of the whole load byte for byte.
        EXPECT_EQ(BytesFromRecords(std::span(&look.profile, 1)),
                  BytesFromRecords(std::span(&whole.profiles[current], 1)));
    }
}

TEST_F(Stores, SaveIntoAFolderThatIsNotThereCreatesIt) {
    const StoreFiles nested(home_ / "a" / "Data");
    // Both a and a/Data are missing; the save creates them and writes an empty gun.bin.
    ASSERT_TRUE(nested.SaveGuns({}).ok());
    EXPECT_EQ(fs::file_size(home_ / "a" / "Data" / "gun.bin"), 0u);
}

TEST(AtomicFile, ReportsAFolderThatDoesNotExist) {
    const std::uint8_t byte = 1;
    // The folder does not exist, so the temporary file cannot be created.
    const Status saved = SaveFileAtomically("/nonexistent-mousecfg/x.bin", std::span(&byte, 1));
    ASSERT_FALSE(saved.ok());
    // The error names the target file.
    EXPECT_NE(saved.error().find("x.bin"), std::string::npos);
}

// A file given as pieces is written whole and in order, large pieces as they
// are and small ones gathered, and read back in pieces of other sizes; a file
// shorter than the pieces asked for is an error, not a partial success.
TEST(AtomicFile, PiecesRoundTripAcrossEveryBatchSize) {
    const fs::path folder =
        fs::temp_directory_path() / ("mousecfg-pieces-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::vector<std::vector<std::uint8_t>> blocks;
    // Sizes mix small pieces with large ones, up to 1 MiB, for 1158595 bytes in all.
    for (const std::size_t size : {7, 40000, 3, 3, 70000, 1, 1024 * 1024, 5}) {
        blocks.emplace_back(size);
        // Each block's bytes start at its count at creation (1 for the first) times 31 and step by
        // 31, wrapping at 256, so misordered blocks show.
        std::generate(blocks.back().begin(), blocks.back().end(), [n = blocks.size()]() mutable {
            return static_cast<std::uint8_t>(n++ * 31);
        });
    }
    std::vector<std::span<const std::uint8_t>> pieces(blocks.begin(), blocks.end());
    std::vector<std::uint8_t> expected;
    for (const auto& block : blocks) {
        expected.insert(expected.end(), block.begin(), block.end());
    }
    std::vector<std::size_t> write_sizes;
    // The writer records each write's size and then writes it whole, so the grouping of pieces
    // into writes can be checked.
    const Status saved = SaveFileAtomically(folder / "f.bin", pieces,
                                            [&](int fd, std::span<const std::uint8_t> bytes) {
                                                write_sizes.push_back(bytes.size());
                                                return WriteAllToFd(fd, bytes);
                                            });
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_EQ(ReadBytes(folder / "f.bin"), expected);
    // 7 gathered; 40000; 3+3 gathered; 70000; 1 gathered; the large block; 5.
    EXPECT_EQ(write_sizes, (std::vector<std::size_t>{7, 40000, 6, 70000, 1, 1024 * 1024, 5}));

    // More pieces than one system call takes, and a file that ends early.
    std::vector<std::uint8_t> back(expected.size());
    std::vector<std::span<std::uint8_t>> small;
    // 1158595 bytes in 997-byte spans give 1162 full spans and a last one of 81 bytes, 1163 in
    // all.
    for (std::size_t at = 0; at < back.size(); at += 997) {
        small.emplace_back(back.data() + at, std::min<std::size_t>(997, back.size() - at));
    }
    auto file = ReadableFile::Open(folder / "f.bin");
    ASSERT_TRUE(file.ok()) << file.error();
    EXPECT_EQ(file->size(), expected.size());
    ASSERT_TRUE(file->ReadAll(small).ok());
    EXPECT_EQ(back, expected);
    std::vector<std::uint8_t> beyond(10);
    // Ten bytes are asked for at 4 bytes before the end; only 4 exist, so the read fails.
    const Status past_end = file->ReadAt(expected.size() - 4, beyond);
    ASSERT_FALSE(past_end.ok());
    EXPECT_NE(past_end.error().find("ended early"), std::string::npos) << past_end.error();
    fs::remove_all(folder);
}

TEST(AtomicFile, OnlyRegularFilesAreRead) {
    const fs::path folder =
        fs::temp_directory_path() / ("mousecfg-kinds-" + std::to_string(getpid()));
    fs::create_directories(folder / "sub");
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    // Each pair is a path and the text its error must contain.
    for (const auto& [name, problem] :
         {std::pair{"sub", "it is a folder"}, std::pair{"pipe", "not a regular file"},
          std::pair{"missing", "cannot open"}}) {
        // A folder, a fifo and a missing path each fail with a message of their own.
        const auto read = ReadWholeFile(folder / name);
        ASSERT_FALSE(read.ok()) << name;
        EXPECT_NE(read.error().find(problem), std::string::npos) << read.error();
    }
    fs::remove_all(folder);
}

} // namespace
} // namespace mousecfg
