// The folder rules the macro and gun libraries share, run on both: naming on
// import, exchange files, deletes and the button references, failed saves.

#include "core/library/library_fixture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <type_traits>

namespace mousecfg::testing {
namespace {

// TYPED_TEST_SUITE runs every test below once for each record type in LibraryKinds, with TypeParam
// naming that type.
template <class Record> class FolderLibraryTest : public LibraryFixture<Record> {};
TYPED_TEST_SUITE(FolderLibraryTest, LibraryKinds);

// One import into a library holding `existing`: the names it ends up with.
struct ImportRow {
    // Label shown by SCOPED_TRACE when the row fails.
    const char* what;
    std::vector<std::pair<std::u16string, std::u16string>> existing; // (folder, item or "")
    // Name of the import file without its extension, from which a selected-folder import or a
    // folder file takes its name.
    std::string file_stem;
    // True imports a folder file through ImportFolderFile, false an item file through
    // ImportItemFile.
    bool folder_file;
    // Folder chosen for an item import. With nullopt the item keeps the folder name stored inside
    // the file, made unique.
    std::optional<std::u16string> selected_folder;
    std::u16string stored_folder; // the folder name inside an item file
    std::string expected;         // "Folder/item" of the imported item, or "Folder/" of a folder
};

// Together the rows show the naming rule. Names clash when they match ignoring case within the
// same folder, and a clash takes the first free suffix _1, _2 and so on. An item imported into a
// chosen folder is named after the file, and a folder name typed in another case resolves to the
// existing folder. Without a folder, the item keeps its stored item name, here "stored", while the
// stored folder name is made unique. A folder file is named after the file stem, made unique in
// the same way.
const ImportRow kImportRows[] = {
    {"a name free in the folder stays",
     {{u"Weapons", u""}},
     "ak",
     false,
     u"Weapons",
     u"x",
     "Weapons/ak"},
    {"a second import gets _1",
     {{u"Weapons", u""}, {u"Weapons", u"ak"}},
     "ak",
     false,
     u"Weapons",
     u"x",
     "Weapons/ak_1"},
    {"a third import gets _2",
     {{u"Weapons", u""}, {u"Weapons", u"ak"}, {u"Weapons", u"ak_1"}},
     "ak",
     false,
     u"Weapons",
     u"x",
     "Weapons/ak_2"},
    {"clashes ignore case and count from the file's own name",
     {{u"Keys", u""}, {u"Keys", u"RELOAD"}, {u"Keys", u"reload_1"}, {u"Keys", u"reload_2"}},
     "reload",
     false,
     u"keys",
     u"x",
     "Keys/reload_3"},
    {"the same name in another folder does not clash",
     {{u"A", u""}, {u"A", u"reload"}, {u"B", u""}},
     "reload",
     false,
     u"B",
     u"x",
     "B/reload"},
    {"without a folder the stored folder name is made unique",
     {{u"rifles", u""}},
     "file",
     false,
     std::nullopt,
     u"Rifles",
     "Rifles_1/stored"},
    {"a folder file named after a folder of other case",
     {{u"Rifles", u""}},
     "rifles",
     true,
     std::nullopt,
     u"",
     "rifles_1/"},
    {"a folder file clashing with a folder",
     {{u"games", u""}, {u"games", u"a"}},
     "Games",
     true,
     std::nullopt,
     u"",
     "Games_1/"},
};

TYPED_TEST(FolderLibraryTest, ImportNamesFollowTheUniqueRule) {
    for (const ImportRow& row : kImportRows) {
        SCOPED_TRACE(row.what);
        // Each row starts from a library holding only its own existing records, since Seed
        // replaces the contents.
        std::vector<TypeParam> existing;
        for (const auto& [folder, item] : row.existing) {
            existing.push_back(item.empty() ? this->Folder(folder) : this->Item(folder, item));
        }
        this->Seed(existing);
        // The record's item name "stored" is what a folderless import keeps.
        TypeParam stored = this->Item(row.stored_folder, u"stored");
        const auto file =
            row.folder_file ? this->FolderFile(row.file_stem) : this->ItemFile(row.file_stem);
        // A folder file is written with one folder record whose name "ignored" the import replaces
        // with the file stem.
        this->WriteRecords(file, {row.folder_file ? this->Folder(u"ignored") : stored});
        auto change = row.folder_file ? this->library_.ImportFolderFile(file)
                                      : this->library_.ImportItemFile(file, row.selected_folder);
        ASSERT_TRUE(change.ok()) << change.error();
        // The returned index points at the imported item, or at the new folder record for a folder
        // file.
        ASSERT_TRUE(change->index);
        EXPECT_EQ(this->Names()[*change->index], row.expected);
        // The store written to disk lists the same names as the records in memory.
        EXPECT_EQ(this->Names(this->StoredRecords()), this->Names());
    }
}

// A record the program never writes (a count beyond its room, a flag that is
// neither 0 nor 1) refuses the whole file, naming the record; nothing changes.
TYPED_TEST(FolderLibraryTest, RecordsWithOddCountsOrFlagsAreRefusedWhole) {
    // Writes whichever count field the record type has, cast to that field's width.
    const auto count = [](TypeParam& record, int value) {
        if constexpr (std::is_same_v<TypeParam, MacroRecord>) {
            record.action_count = static_cast<std::uint16_t>(value);
        } else {
            record.bullet_count = static_cast<std::uint8_t>(value);
        }
    };
    // Each record type's room, 40 actions or 30 bullets, is picked by comparing its size with
    // MacroRecord.
    const int room = sizeof(TypeParam) == sizeof(MacroRecord) ? 40 : 30;
    const std::string count_field =
        std::is_same_v<TypeParam, MacroRecord> ? "action_count" : "bullet_count";
    // Each case pairs a corruption of one record with a fragment the error message must contain.
    const struct {
        std::function<void(TypeParam&)> change;
        std::string problem;
    } cases[] = {
        {[&](TypeParam& r) { count(r, room + 1); },
         count_field + " is " + std::to_string(room + 1) + ", but"},
        {[&](TypeParam& r) { count(r, 200); }, count_field + " is 200"},
        {[](TypeParam& r) { r.locked = -1; }, "locked is -1, but it is 0 or 1"},
        {[](TypeParam& r) { r.is_folder = 2; }, "is_folder is 2"},
    };
    this->Seed({this->Folder(u"F"), this->Item(u"F", u"a")});
    const auto before = this->StoredRecords();
    // A record filled to exactly its room is accepted, so the folder file is refused only because
    // of the odd record.
    TypeParam sound = this->Item(u"F", u"fine");
    count(sound, room);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        TypeParam odd = this->Item(u"G", u"odd");
        c.change(odd);
        this->WriteRecords(this->ItemFile("one"), {odd});
        // In the folder file the odd record comes third, after a folder record and a valid item.
        this->WriteRecords(this->FolderFile("many"), {this->Folder(u"G"), sound, odd});
        // The three import paths are a single item without a folder, a single item into folder F,
        // and a folder file. Each must refuse the file.
        const Result<LibraryChange> refused[] = {
            this->library_.ImportItemFile(this->ItemFile("one"), std::nullopt),
            this->library_.ImportItemFile(this->ItemFile("one"), u"F"),
            this->library_.ImportFolderFile(this->FolderFile("many")),
        };
        for (const auto& change : refused) {
            ASSERT_FALSE(change.ok());
            EXPECT_NE(change.error().find(c.problem), std::string::npos) << change.error();
            EXPECT_NE(change.error().find("nothing was imported"), std::string::npos);
        }
        // Records are numbered from 1 in messages, so the odd record is "record 3", named by its
        // kind's item word and folder/item path.
        const std::string named =
            "record 3 (" + std::string(RecordKind<TypeParam>::kKind.item_word) + " \"G/odd\")";
        EXPECT_NE(refused[2].error().find(named), std::string::npos) << refused[2].error();
        // A refused file adds no record, neither on disk nor in memory.
        EXPECT_EQ(this->StoredRecords().size(), before.size());
        EXPECT_EQ(this->records_.size(), before.size());
    }
}

// The stored folder "Rifles" does not yet exist, so its folder record is appended before the item.
TYPED_TEST(FolderLibraryTest, ItemImportWithoutFolderAddsTheFolderFirst) {
    this->Seed({this->Folder(u"Old")});
    TypeParam stored = this->Item(u"Rifles", u"m4");
    stored.locked = 1;
    this->WriteRecords(this->ItemFile("other"), {stored});
    auto change = this->library_.ImportItemFile(this->ItemFile("other"), std::nullopt);
    ASSERT_TRUE(change.ok()) << change.error();
    EXPECT_EQ(this->Names(), (std::vector<std::string>{"Old/", "Rifles/", "Rifles/m4"}));
    EXPECT_TRUE(change->folder_added);
    // Two records are added, the folder and the item, and the index points at the item, which
    // keeps its locked flag.
    EXPECT_EQ(change->records_added, 2u);
    EXPECT_EQ(change->index, 2u);
    EXPECT_EQ(this->records_[2].locked, 1);
    EXPECT_EQ(this->library_.FolderNames(), (std::vector<std::u16string>{u"Old", u"Rifles"}));
}

// The export names "GAMES", which matches both "Games" and "games" ignoring case. So records 0, 1
// and 3 go into the file and the "Other" records stay out.
TYPED_TEST(FolderLibraryTest, FolderExportAndImportRoundTrip) {
    TypeParam locked = this->Marked(this->Item(u"games", u"b"), 9); // same folder, other case
    locked.locked = 1;
    this->Seed({this->Folder(u"Games"), this->Marked(this->Item(u"Games", u"a"), 7),
                this->Folder(u"Other"), locked, this->Item(u"Other", u"c")});
    const auto file = this->FolderFile("Games");
    ASSERT_TRUE(this->library_.ExportFolder(u"GAMES", file, false).ok());
    ASSERT_EQ(std::filesystem::file_size(file), 3 * sizeof(TypeParam));
    // The three records in export order, kept to compare against what the import brings back.
    const std::vector<TypeParam> originals = {this->records_[0], this->records_[1],
                                              this->records_[3]};

    // Re-importing clashes with "Games", so the folder becomes "Games_1" and its three records are
    // appended at 5..7.
    auto change = this->library_.ImportFolderFile(file);
    ASSERT_TRUE(change.ok()) << change.error();
    EXPECT_EQ(change->folder, u"Games_1");
    EXPECT_EQ(change->index, 5u);
    EXPECT_EQ(change->records_added, 3u);
    ASSERT_EQ(this->records_.size(), 8u);
    for (std::size_t i = 0; i < originals.size(); ++i) {
        TypeParam expected = originals[i];
        WriteName(expected.folder_name, u"Games_1");
        // Each imported record equals its original byte for byte except for the rewritten folder
        // name.
        EXPECT_EQ(std::memcmp(&this->records_[5 + i], &expected, sizeof expected), 0) << i;
    }
    EXPECT_EQ(this->StoredRecords().size(), 8u);
}

TYPED_TEST(FolderLibraryTest, ItemExportAndImportRoundTrip) {
    this->Seed({this->Folder(u"Games"), this->Marked(this->Item(u"Games", u"a"), 5)});
    const auto file = this->ItemFile("copy");
    ASSERT_TRUE(this->library_.ExportItem(1, file, false).ok());
    // An item export is exactly the raw bytes of that one record.
    EXPECT_EQ(FileBytes(file), BytesFromRecords(std::span<const TypeParam>(&this->records_[1], 1)));

    // Into a selected folder: only the item's name (from the file) changes.
    auto into_folder = this->library_.ImportItemFile(file, u"Games");
    ASSERT_TRUE(into_folder.ok()) << into_folder.error();
    TypeParam expected = this->records_[1];
    WriteName(expected.*RecordKind<TypeParam>::kKind.item_name, u"copy");
    // The copy lands at index 2, after the original.
    EXPECT_EQ(std::memcmp(&this->records_[2], &expected, sizeof expected), 0);

    // Without a folder: only the folder name (made unique) changes.
    auto new_folder = this->library_.ImportItemFile(file, std::nullopt);
    ASSERT_TRUE(new_folder.ok()) << new_folder.error();
    expected = this->records_[1];
    WriteName(expected.folder_name, u"Games_1");
    // The new folder record "Games_1" takes index 3 and the item index 4. The item keeps its
    // stored name "a".
    EXPECT_EQ(std::memcmp(&this->records_[4], &expected, sizeof expected), 0);
    EXPECT_EQ(this->Names()[3], "Games_1/");
}

// A protected export marks the records locked only in the written files.
TYPED_TEST(FolderLibraryTest, ProtectedExportLocksTheCopiesOnly) {
    this->Seed({this->Folder(u"F"), this->Item(u"F", u"a"), this->Item(u"F", u"b")});
    const auto store_before = FileBytes(this->StorePath());
    ASSERT_TRUE(this->library_.ExportItem(1, this->ItemFile("a"), true).ok());
    ASSERT_TRUE(this->library_.ExportFolder(u"F", this->FolderFile("F"), true).ok());
    for (const TypeParam& record : this->records_) {
        EXPECT_EQ(record.locked, 0);
    }
    // The store file is untouched, since exporting writes nothing back.
    EXPECT_EQ(FileBytes(this->StorePath()), store_before);

    auto item = this->library_.ImportItemFile(this->ItemFile("a"), u"F");
    ASSERT_TRUE(item.ok()) << item.error();
    // Importing a protected file brings its records in locked.
    EXPECT_EQ(this->records_[*item->index].locked, 1);
    auto folder = this->library_.ImportFolderFile(this->FolderFile("F"));
    ASSERT_TRUE(folder.ok()) << folder.error();
    // Every record from the returned index to the end came from the folder file.
    for (std::size_t i = *folder->index; i < this->records_.size(); ++i) {
        EXPECT_EQ(this->records_[i].locked, 1) << i; // the folder record too
    }
}

// Records whose folder matches "gAmEs" ignoring case are removed wherever they lie: Games/,
// Games/a, games/b and GAMES/c, which makes four.
TYPED_TEST(FolderLibraryTest, DeletingAFolderRemovesEveryCaseVariant) {
    this->Seed({this->Folder(u"Games"), this->Item(u"Games", u"a"), this->Folder(u"Keep"),
                this->Item(u"games", u"b"), this->Item(u"GAMES", u"c"), this->Item(u"Keep", u"d")});
    auto change = this->library_.DeleteFolder(u"gAmEs");
    ASSERT_TRUE(change.ok()) << change.error();
    EXPECT_EQ(change->records_removed, 4u);
    EXPECT_EQ(this->Names(), (std::vector<std::string>{"Keep/", "Keep/d"}));
    EXPECT_EQ(this->Names(this->StoredRecords()), this->Names());
}

// Library: 0 F/, 1 F/a, 2 F/b, 3 G/, 4 G/c. The second profile is current.
template <class Record> void AssignAll(LibraryFixture<Record>& fixture) {
    // Every assignment carries action 99, the name "copy" and an event count of 3. The tests can
    // then tell a withdrawn button, reset to its default action, from one that keeps its copy.
    fixture.Seed({fixture.Folder(u"F"), fixture.Item(u"F", u"a"), fixture.Item(u"F", u"b"),
                  fixture.Folder(u"G"), fixture.Item(u"G", u"c")});
    // The index is written through the record kind's member pointer, so the same code sets the
    // macro or the gun index of the entry.
    const auto assign = [&](int profile, int slot, std::int32_t index) {
        ButtonEntry& entry = fixture.profiles_[profile].buttons[slot];
        entry.*RecordKind<Record>::kKind.entry_index = index;
        entry.action_id = 99;
        WriteName(entry.assigned_name, u"copy");
        entry.event_count = 3;
    };
    assign(0, 3, 2);  // b
    assign(1, 5, 1);  // a, in the current profile
    assign(1, 6, 4);  // c
    assign(2, 7, 4);  // c
    assign(2, 8, 1);  // a
    assign(2, 9, 57); // named no record before the delete: left alone
}

// Reads the same kind-specific index field that AssignAll writes.
template <class Record> std::int32_t IndexAt(const ProfileList& profiles, int profile, int slot) {
    return profiles[profile].buttons[slot].*RecordKind<Record>::kKind.entry_index;
}

// Deleting F/a (index 1) sets its references to -1 and resets their action to the slot's default.
// References to later records drop by one, so 2 becomes 1 and 4 becomes 3, and 57 stays.
TYPED_TEST(FolderLibraryTest, DeletingAnItemWithdrawsItAndRenumbersTheRest) {
    AssignAll(*this);
    auto change = this->library_.DeleteItem(1);
    ASSERT_TRUE(change.ok()) << change.error();
    EXPECT_TRUE(change->current_profile_touched);
    // Both the profiles in memory and those read back from disk must show the same renumbering.
    for (const ProfileList& profiles : {this->profiles_, this->StoredProfiles()}) {
        EXPECT_EQ(IndexAt<TypeParam>(profiles, 0, 3), 1); // b moved down
        EXPECT_EQ(IndexAt<TypeParam>(profiles, 1, 5), -1);
        EXPECT_EQ(IndexAt<TypeParam>(profiles, 1, 6), 3);
        EXPECT_EQ(IndexAt<TypeParam>(profiles, 2, 7), 3);
        EXPECT_EQ(IndexAt<TypeParam>(profiles, 2, 8), -1);
        EXPECT_EQ(IndexAt<TypeParam>(profiles, 2, 9), 57);
        EXPECT_EQ(profiles[1].buttons[5].action_id, DefaultActionId(5)); // withdrawn
        EXPECT_EQ(profiles[2].buttons[8].action_id, DefaultActionId(8));
        EXPECT_EQ(profiles[0].buttons[3].action_id, 99);
        EXPECT_EQ(IndexAt<TypeParam>(profiles, 0, 0), -1); // never assigned
    }
    EXPECT_EQ(this->Names(), (std::vector<std::string>{"F/", "F/b", "G/", "G/c"}));
}

// Deleting folder F removes records 0..2, so index 4 drops by three to 1. Buttons that used a
// removed record get index -1 but keep their action, name and event count, unlike a single item
// delete.
TYPED_TEST(FolderLibraryTest, DeletingAFolderKeepsCopiesAndRenumbersTheRest) {
    AssignAll(*this);
    auto change = this->library_.DeleteFolder(u"f");
    ASSERT_TRUE(change.ok()) << change.error();
    EXPECT_TRUE(change->current_profile_touched);
    for (const ProfileList& profiles : {this->profiles_, this->StoredProfiles()}) {
        EXPECT_EQ(IndexAt<TypeParam>(profiles, 0, 3), -1);
        EXPECT_EQ(IndexAt<TypeParam>(profiles, 1, 5), -1);
        EXPECT_EQ(IndexAt<TypeParam>(profiles, 1, 6), 1);
        EXPECT_EQ(IndexAt<TypeParam>(profiles, 2, 7), 1);
        EXPECT_EQ(IndexAt<TypeParam>(profiles, 2, 9), 57);
        // The buttons that used a deleted record keep their action and copy.
        EXPECT_EQ(profiles[0].buttons[3].action_id, 99);
        EXPECT_EQ(profiles[1].buttons[5].action_id, 99);
        EXPECT_EQ(ReadName(profiles[1].buttons[5].assigned_name), u"copy");
        EXPECT_EQ(profiles[1].buttons[5].event_count, 3);
    }
    EXPECT_EQ(this->Names(), (std::vector<std::string>{"G/", "G/c"}));
}

// When no button refers to a deleted record, the profile file is never written, and the store ends
// up empty.
TYPED_TEST(FolderLibraryTest, DeletingUnreferencedRecordsLeavesProfileBinAlone) {
    this->Seed({this->Folder(u"F"), this->Item(u"F", u"a")});
    auto change = this->library_.DeleteFolder(u"F");
    ASSERT_TRUE(change.ok()) << change.error();
    EXPECT_FALSE(change->current_profile_touched);
    EXPECT_FALSE(std::filesystem::exists(this->store_.PathOf("profile.bin")));
    EXPECT_EQ(std::filesystem::file_size(this->StorePath()), 0u);
}

// An item file must be exactly one record, and a folder file a non-zero whole number of records.
// Anything else is refused, and the error names the file path and its size in bytes.
TYPED_TEST(FolderLibraryTest, FilesOfTheWrongSizeAreRefusedWhole) {
    using Record = TypeParam;
    struct Row {
        bool folder_file;
        std::size_t size;
    };
    const Row rows[] = {{false, 0},
                        {false, sizeof(Record) - 1},
                        {false, sizeof(Record) + 1},
                        {false, 2 * sizeof(Record)},
                        {true, 0},
                        {true, sizeof(Record) / 2},
                        {true, 2 * sizeof(Record) + 100}};
    this->Seed({this->Folder(u"F")});
    const auto store_before = FileBytes(this->StorePath());
    for (const Row& row : rows) {
        const auto file = row.folder_file ? this->FolderFile("odd") : this->ItemFile("odd");
        SCOPED_TRACE(file.filename().string() + " of " + std::to_string(row.size));
        // The bytes are zero because only the file size is under test here.
        WriteFileBytes(file, std::vector<std::uint8_t>(row.size, 0));
        auto change = row.folder_file ? this->library_.ImportFolderFile(file)
                                      : this->library_.ImportItemFile(file, u"F");
        ASSERT_FALSE(change.ok());
        EXPECT_NE(change.error().find(file.string()), std::string::npos) << change.error();
        EXPECT_NE(change.error().find(" " + std::to_string(row.size) + " bytes"), std::string::npos)
            << change.error();
        EXPECT_EQ(this->Names(), (std::vector<std::string>{"F/"}));
        EXPECT_EQ(FileBytes(this->StorePath()), store_before);
    }
    // A file that does not exist fails as well.
    auto missing = this->library_.ImportItemFile(this->ItemFile("absent"), std::nullopt);
    EXPECT_FALSE(missing.ok());
}

// A folder record cannot be imported as an item, and the library stays empty.
TYPED_TEST(FolderLibraryTest, AnItemFileHoldingAFolderRecordIsRefused) {
    this->WriteRecords(this->ItemFile("f"), {this->Folder(u"F")});
    EXPECT_FALSE(this->library_.ImportItemFile(this->ItemFile("f"), std::nullopt).ok());
    EXPECT_TRUE(this->records_.empty());
}

// Each folder file, here named "N", ends up with exactly one folder record named after the file,
// ahead of its items, which all move into that folder.
TYPED_TEST(FolderLibraryTest, FolderFilesGetExactlyOneFolderRecord) {
    struct Row {
        const char* what;
        std::vector<std::pair<std::u16string, std::u16string>> content; // (folder, item or "")
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {"no folder record: one is added in front",
         {{u"x", u"a"}, {u"y", u"b"}},
         {"N/", "N/a", "N/b"}},
        {"a second folder record is left out",
         {{u"x", u""}, {u"x", u"a"}, {u"y", u""}, {u"y", u"b"}},
         {"N/", "N/a", "N/b"}},
        {"items of the same name are told apart",
         {{u"x", u""}, {u"x", u"a"}, {u"y", u"A"}},
         {"N/", "N/a", "N/A_1"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Seed with no records empties the library, so the folder record lands at index 0.
        this->Seed({});
        std::vector<TypeParam> content;
        for (const auto& [folder, item] : row.content) {
            content.push_back(item.empty() ? this->Folder(folder) : this->Item(folder, item));
        }
        this->WriteRecords(this->FolderFile("N"), content);
        auto change = this->library_.ImportFolderFile(this->FolderFile("N"));
        ASSERT_TRUE(change.ok()) << change.error();
        EXPECT_EQ(change->index, 0u);
        EXPECT_EQ(this->Names(), row.expected);
        // Listed again after a restart: the folder list comes from folder records.
        const LoadedStores loaded = this->store_.LoadAll(3335, u"Profile");
        RecordList<TypeParam> reloaded;
        if constexpr (std::is_same_v<TypeParam, MacroRecord>) {
            reloaded = loaded.macros;
        } else {
            reloaded = loaded.guns;
        }
        std::int32_t current = 0;
        ProfileList profiles = loaded.profiles;
        FolderLibrary<TypeParam> after_restart(reloaded, profiles, current, this->store_);
        // A single "N" in the list shows the import wrote exactly one folder record.
        EXPECT_EQ(after_restart.FolderNames(), std::vector<std::u16string>{u"N"});
    }
}

// Names hold at most 49 UTF-16 units.
TYPED_TEST(FolderLibraryTest, LongNamesAreShortenedWithoutSplittingAPair) {
    this->Seed({this->Folder(u"F")});
    // 48 letters and a character outside the basic plane: 50 units.
    const std::string stem = std::string(48, 'n') + "\xF0\x90\x90\x80";
    const auto file = this->ItemFile(stem);
    this->WriteRecords(file, {this->Item(u"x", u"y")});
    auto first = this->library_.ImportItemFile(file, u"F");
    auto second = this->library_.ImportItemFile(file, u"F");
    ASSERT_TRUE(first.ok() && second.ok());
    // Keeping 49 units would cut the surrogate pair in half, so both of its units are dropped,
    // leaving 48.
    EXPECT_EQ(first->name, std::u16string(48, u'n'));
    // The clash suffix "_1" takes two units, so the base is cut to 47 to stay within 49.
    EXPECT_EQ(second->name, std::u16string(47, u'n') + u"_1");
    EXPECT_EQ(ReadName(this->records_[2].*RecordKind<TypeParam>::kKind.item_name), second->name);

    // A record without names, imported without a folder, is named after the file.
    this->WriteRecords(file, {this->Item(u"", u"")});
    auto unnamed = this->library_.ImportItemFile(file, std::nullopt);
    ASSERT_TRUE(unnamed.ok()) << unnamed.error();
    // With both stored names empty, the folder and the item both take the shortened file name.
    EXPECT_EQ(unnamed->folder, std::u16string(48, u'n'));
    EXPECT_EQ(unnamed->name, std::u16string(48, u'n'));
    EXPECT_EQ(this->Names().back(), std::string(48, 'n') + "/" + std::string(48, 'n'));
}

// Names filled to the end of their arrays with no terminator are read up to 49 units. On import,
// the last slot becomes a terminator.
TYPED_TEST(FolderLibraryTest, UnterminatedNamesReadAs49Units) {
    TypeParam stored{};
    std::fill(std::begin(stored.folder_name), std::end(stored.folder_name), u'f');
    auto& item_name = stored.*RecordKind<TypeParam>::kKind.item_name;
    std::fill(std::begin(item_name), std::end(item_name), u'i');
    this->WriteRecords(this->ItemFile("x"), {stored});
    auto change = this->library_.ImportItemFile(this->ItemFile("x"), std::nullopt);
    ASSERT_TRUE(change.ok()) << change.error();
    EXPECT_EQ(change->folder, std::u16string(49, u'f'));
    EXPECT_EQ(change->name, std::u16string(49, u'i'));
    // Index 1, because the folderless import first added the folder record at index 0.
    const TypeParam& imported = this->records_[1];
    EXPECT_EQ(imported.folder_name[49], u'\0');
    EXPECT_EQ((imported.*RecordKind<TypeParam>::kKind.item_name)[49], u'\0');
}

// Library for the rows: folder Keys with item reload, and folder Other.
TYPED_TEST(FolderLibraryTest, NameDialogChecks) {
    this->Seed({this->Folder(u"Keys"), this->Item(u"Keys", u"reload"), this->Folder(u"Other")});
    struct Row {
        NameDialogMode mode;
        std::u16string folder;
        std::u16string starting;
        std::u16string typed;
        NameCheckOutcome expected;
    };
    using enum NameDialogMode;
    // The rows show CheckName's rules. Spaces are removed from accepted names, and names longer
    // than 49 units are cut to 49. A blank add, or a rename that differs only in case, is
    // unchanged, while an empty rename is refused. Tabs and newlines are invalid. A clash with an
    // item in the same folder, or with any folder, is refused when the names match ignoring case.
    // Refusals carry a message key.
    const Row rows[] = {
        {kAddItem, u"Keys", u"", u"My Macro", {NameVerdict::kAccepted, u"MyMacro", {}}},
        {kAddItem, u"Keys", u"", u"Reload", {NameVerdict::kRefused, u"", "same_macro_text"}},
        {kAddItem, u"Other", u"", u"Reload", {NameVerdict::kAccepted, u"Reload", {}}},
        {kAddItem, u"Keys", u"", u"", {NameVerdict::kUnchanged, u"", {}}},
        {kAddItem, u"Keys", u"", u"   ", {NameVerdict::kUnchanged, u"", {}}},
        {kRenameItem, u"Keys", u"reload", u"RELOAD", {NameVerdict::kUnchanged, u"", {}}},
        {kRenameItem, u"Keys", u"reload", u"", {NameVerdict::kRefused, u"", "no_name_text"}},
        {kAddItem, u"Keys", u"", u"a\tb", {NameVerdict::kRefused, u"", "name_invalid_text"}},
        {kRenameFolder, u"", u"Keys", u"K\neys", {NameVerdict::kRefused, u"", "name_invalid_text"}},
        {kAddFolder, u"", u"", u"OTHER", {NameVerdict::kRefused, u"", "same_macro_dir_text"}},
        {kRenameFolder,
         u"",
         u"Keys",
         u"other",
         {NameVerdict::kRefused, u"", "same_macro_dir_text"}},
        {kRenameFolder, u"", u"Keys", u"Pads", {NameVerdict::kAccepted, u"Pads", {}}},
        {kAddFolder,
         u"",
         u"",
         std::u16string(60, u'z'),
         {NameVerdict::kAccepted, std::u16string(49, u'z'), {}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Utf16ToUtf8(row.typed));
        EXPECT_EQ(this->library_.CheckName(row.mode, row.folder, row.starting, row.typed),
                  row.expected);
    }
}

TYPED_TEST(FolderLibraryTest, AddsAndRenamesPassTheDialogChecks) {
    // AddItem finds folder "Keys" through "keys", and the item is filed under the folder's stored
    // spelling.
    ASSERT_TRUE(this->library_.AddFolder(u"Keys").ok());
    auto added = this->library_.AddItem(u"keys", u"reload");
    ASSERT_TRUE(added.ok()) << added.error();
    EXPECT_EQ(this->Names(), (std::vector<std::string>{"Keys/", "Keys/reload"}));
    // Each of these fails a dialog check: a folder clash ignoring case, an item clash in the same
    // folder, a folder that does not exist, and a blank name.
    EXPECT_FALSE(this->library_.AddFolder(u"KEYS").ok());
    EXPECT_FALSE(this->library_.AddItem(u"Keys", u"Reload").ok());
    EXPECT_FALSE(this->library_.AddItem(u"Nowhere", u"x").ok());
    EXPECT_FALSE(this->library_.AddFolder(u" ").ok());

    // A case-only rename succeeds but reports no change and keeps the old spelling.
    auto same = this->library_.RenameItem(1, u"RELOAD");
    ASSERT_TRUE(same.ok());
    EXPECT_FALSE(same->changed);
    EXPECT_EQ(this->Names()[1], "Keys/reload");
    EXPECT_FALSE(this->library_.RenameItem(0, u"x").ok()); // a folder record is no item
    EXPECT_EQ(this->Names(this->StoredRecords()), this->Names());
}

// Only folders equal to "games" ignoring case are renamed, so "Games2" is left alone. The folder
// name a button holds is a copy and stays as it was.
TYPED_TEST(FolderLibraryTest, RenamingAFolderRenamesEveryCaseVariantOnly) {
    this->Seed({this->Folder(u"Games"), this->Item(u"GAMES", u"a"), this->Item(u"Games2", u"b")});
    ButtonEntry& entry = this->profiles_[0].buttons[2];
    entry.*RecordKind<TypeParam>::kKind.entry_index = 1;
    WriteName(entry.assigned_folder, u"GAMES");
    auto change = this->library_.RenameFolder(u"games", u"Play");
    ASSERT_TRUE(change.ok()) << change.error();
    EXPECT_EQ(this->Names(), (std::vector<std::string>{"Play/", "Play/a", "Games2/b"}));
    EXPECT_EQ(this->Names(this->StoredRecords()), this->Names());
    EXPECT_EQ(ReadName(entry.assigned_folder), u"GAMES");
}

// Record 1 is open and used in the current profile; record 2 is locked and used in profile 2.
TYPED_TEST(FolderLibraryTest, RenamingRefreshesOpenItemsAndSavesLockedOnesAtOnce) {
    TypeParam locked = this->Item(u"F", u"shut");
    locked.locked = 1;
    this->Seed({this->Folder(u"F"), this->Item(u"F", u"open"), locked});
    ButtonEntry& uses_open = this->profiles_[1].buttons[4];
    uses_open.*RecordKind<TypeParam>::kKind.entry_index = 1;
    ButtonEntry& uses_locked = this->profiles_[2].buttons[4];
    uses_locked.*RecordKind<TypeParam>::kKind.entry_index = 2;
    WriteName(uses_locked.assigned_name, u"shut");

    auto open = this->library_.RenameItem(1, u"opened");
    ASSERT_TRUE(open.ok()) << open.error();
    // Renaming the open item refreshes the name on its button in memory and marks the profiles as
    // unsaved.
    EXPECT_TRUE(open->current_profile_touched);
    EXPECT_TRUE(open->profiles_unsaved);
    EXPECT_EQ(ReadName(uses_open.assigned_name), u"opened");

    auto shut = this->library_.RenameItem(2, u"closed");
    ASSERT_TRUE(shut.ok()) << shut.error();
    // The locked item is renamed in the store, but its button keeps the old name.
    EXPECT_TRUE(shut->changed);
    EXPECT_EQ(this->Names(this->StoredRecords())[2], "F/closed");
    EXPECT_EQ(ReadName(uses_locked.assigned_name), u"shut");
}

// A button in profile 0 uses record 2, so deleting record 1 must renumber it and write the
// profiles.
TYPED_TEST(FolderLibraryTest, AFailedSaveChangesNothing) {
    this->Seed({this->Folder(u"F"), this->Item(u"F", u"a"), this->Item(u"F", u"b")});
    this->profiles_[0].buttons[1].*RecordKind<TypeParam>::kKind.entry_index = 2;
    const auto store_before = FileBytes(this->StorePath());
    const auto records_before = this->Names();

    // The profiles cannot be written: the library file is put back.
    StoreFiles failing_profiles(
        this->store_.folder(), [](int fd, std::span<const std::uint8_t> bytes) {
            // Any write whose size is a whole number of profile records fails, and every other
            // write goes through, so only the profile file cannot be saved.
            return bytes.size() % sizeof(ProfileRecord) != 0 && WriteAllToFd(fd, bytes);
        });
    FolderLibrary<TypeParam> library(this->records_, this->profiles_, this->current_,
                                     failing_profiles);
    // The failed profile write rolls the delete back: the names in memory, the store bytes and the
    // button index all stay as before.
    EXPECT_FALSE(library.DeleteItem(1).ok());
    EXPECT_EQ(this->Names(), records_before);
    EXPECT_EQ(FileBytes(this->StorePath()), store_before);
    EXPECT_EQ(IndexAt<TypeParam>(this->profiles_, 0, 1), 2);

    // Nothing can be written: the Data folder is a file.
    std::filesystem::remove_all(this->store_.folder());
    // With a file in place of the Data folder, every save fails, and neither operation changes the
    // records in memory.
    WriteFileBytes(this->store_.folder(), {1});
    EXPECT_FALSE(this->library_.AddFolder(u"G").ok());
    EXPECT_FALSE(this->library_.RenameItem(1, u"z").ok());
    EXPECT_EQ(this->Names(), records_before);
}

} // namespace
} // namespace mousecfg::testing
