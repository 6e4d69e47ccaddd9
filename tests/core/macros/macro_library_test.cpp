// What is particular to the macro library: the records an add writes, the
// macro page's store, and the exchange file sizes.

#include "core/library/library_fixture.h"

#include <gtest/gtest.h>

namespace mousecfg::testing {
namespace {

using MacroLibraryTest = LibraryFixture<MacroRecord>;

// The folder record is index 0 and the new macro index 1; two records of 856 bytes make the
// 1712-byte store.
TEST_F(MacroLibraryTest, NewFolderAndMacroAreTwoRecordsOf856Bytes) {
    ASSERT_TRUE(library_.AddFolder(u"Games").ok());
    auto reload = library_.AddItem(u"Games", u"Reload");
    ASSERT_TRUE(reload.ok()) << reload.error();
    EXPECT_EQ(reload->index, 1u);
    EXPECT_EQ(std::filesystem::file_size(StorePath()), 1712u);

    const std::vector<MacroRecord> stored = StoredRecords();
    ASSERT_EQ(stored.size(), 2u);
    MacroRecord folder{};
    WriteName(folder.folder_name, u"Games");
    folder.is_folder = 1;
    // The stored folder record must match, byte for byte, a zeroed record with only its name and
    // folder flag set.
    EXPECT_EQ(std::memcmp(&stored[0], &folder, sizeof folder), 0);
    EXPECT_EQ(ReadName(stored[1].folder_name), u"Games");
    EXPECT_EQ(ReadName(stored[1].macro_name), u"Reload");
    EXPECT_EQ(stored[1].loop_count, 1);
    EXPECT_EQ(stored[1].action_count, 0);
    EXPECT_EQ(stored[1].is_folder, 0);
    EXPECT_EQ(stored[1].locked, 0);
}

// 2568 bytes is three 856-byte records: the folder and its two macros. Importing it beside the
// existing folder names the copy Games_1.
TEST_F(MacroLibraryTest, AFolderOfTwoMacrosExportsAs2568Bytes) {
    Seed({Folder(u"Games"), Item(u"Games", u"a"), Item(u"Games", u"b")});
    ASSERT_TRUE(library_.ExportFolder(u"Games", FolderFile("Games"), false).ok());
    EXPECT_EQ(std::filesystem::file_size(FolderFile("Games")), 2568u);
    auto imported = library_.ImportFolderFile(FolderFile("Games"));
    ASSERT_TRUE(imported.ok()) << imported.error();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Games/", "Games/a", "Games/b", "Games_1/",
                                                 "Games_1/a", "Games_1/b"}));
}

std::array<MacroAction, kMacroActionCount> Actions() {
    std::array<MacroAction, kMacroActionCount> actions{};
    actions[0] = {0, 4, 1, 0, 30, 0, 0, 0};        // A down
    actions[1] = {0, 4, 2, 0, 40, 0, 0, 0};        // A up
    actions[2] = {0, 246, 0, 0, 10, 0, -5, 32767}; // pointer move
    // Entry 39 lies past the three used actions, so the memcmp checks show that the whole array is
    // copied, not only the counted entries.
    actions[39].reserved_6 = 0xBEEF;               // stale bytes travel along
    return actions;
}

TEST_F(MacroLibraryTest, StoringAnEditedMacroSavesAndRefreshesItsButtons) {
    Seed({Folder(u"F"), Item(u"F", u"m")});
    // Profile 1 is the current one and its button 2 points at macro 1, so storing that macro must
    // also update this button's copy.
    ButtonEntry& entry = profiles_[1].buttons[2];
    entry.macro_index = 1;
    const auto actions = Actions();
    auto change = StoreEditedMacro(library_, 1, actions, 3, 7);
    ASSERT_TRUE(change.ok()) << change.error();
    EXPECT_TRUE(change->current_profile_touched);
    EXPECT_TRUE(change->profiles_unsaved);
    const MacroRecord stored = StoredRecords()[1];
    EXPECT_EQ(stored.action_count, 3);
    EXPECT_EQ(stored.loop_count, 7);
    EXPECT_EQ(std::memcmp(stored.actions, actions.data(), sizeof stored.actions), 0);
    EXPECT_EQ(entry.event_count, 3);
    EXPECT_EQ(entry.loop_count, 7);
    EXPECT_EQ(std::memcmp(entry.macro_actions, actions.data(), sizeof entry.macro_actions), 0);

    // Asking for 99 actions still stores the macro and reports a change.
    EXPECT_EQ(StoreEditedMacro(library_, 1, actions, 99, 1)->changed, true);
    EXPECT_EQ(records_[1].action_count, kMacroActionCount); // held to the room there is
}

TEST_F(MacroLibraryTest, ALockedMacroIsNeverOverwrittenByTheEditor) {
    MacroRecord locked = Marked(Item(u"F", u"m"), 0x42);
    locked.locked = 1;
    locked.action_count = 2;
    Seed({Folder(u"F"), locked});
    const auto before = FileBytes(StorePath());
    const std::array<MacroAction, kMacroActionCount> empty{};
    // For a locked record the store succeeds but reports no change, and neither the record in
    // memory nor any byte of the store file changes.
    auto change = StoreEditedMacro(library_, 1, empty, 0, 1);
    ASSERT_TRUE(change.ok());
    EXPECT_FALSE(change->changed);
    EXPECT_EQ(std::memcmp(&records_[1], &locked, sizeof locked), 0);
    EXPECT_EQ(FileBytes(StorePath()), before);
    // Storing into index 0 fails outright rather than succeeding without a change.
    EXPECT_FALSE(StoreEditedMacro(library_, 0, empty, 0, 1).ok()); // a folder record
}

} // namespace
} // namespace mousecfg::testing
