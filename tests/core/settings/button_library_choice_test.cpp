/*
 * Tests LibraryChoice over a macro library built from seven records. It checks the folder list,
 * the start folder for a preselected record, the rows shown for a chosen folder and which record
 * index the selection maps to. Preselection keeps the given record until FinishPreselection; after
 * that, choosing a folder clears the selection.
 */
#include "macros/macro_library.h"
#include "settings/button_library_choice.h"

#include <gtest/gtest.h>

namespace mousecfg {
namespace {

MacroRecord Record(std::u16string_view folder, std::u16string_view name, bool locked = false) {
    MacroRecord record{};
    WriteName(record.folder_name, folder);
    WriteName(record.macro_name, name);
    record.is_folder = name.empty() ? 1 : 0;
    record.locked = locked ? 1 : 0;
    return record;
}

class LibraryChoiceTest : public ::testing::Test {
  protected:
    // Records by index: 0 Games folder, 1 Reload, 2 Work folder, 3 Mail (locked), 4 Paste under
    // "WORK", 5 Fire, 6 Orphan under Gone, which has no folder record.
    MacroList records_ = {
        Record(u"Games", u""),          Record(u"Games", u"Reload"), Record(u"Work", u""),
        Record(u"Work", u"Mail", true), Record(u"WORK", u"Paste"),   Record(u"Games", u"Fire"),
        Record(u"Gone", u"Orphan"),
    };
    ProfileList profiles_;
    std::int32_t current_ = 0;
    StoreFiles store_{"unused"};
    MacroLibrary library_{records_, profiles_, current_, store_};

    static std::vector<std::u16string> Names(const LibraryChoice& choice) {
        std::vector<std::u16string> names;
        for (const auto& row : choice.Rows())
            names.push_back(row.name);
        return names;
    }
};

TEST_F(LibraryChoiceTest, PreselectsTheButtonsItemThenAFolderChoiceClearsIt) {
    // Record 4 sits in Work, which is folder row 1 even though it is spelled "WORK", and Paste is
    // row 1 of Work after Mail.
    LibraryChoice choice(library_, 4);
    EXPECT_EQ(choice.Folders(), (std::vector<std::u16string>{u"Games", u"Work"}));
    ASSERT_EQ(choice.StartFolderRow(), 1);
    choice.ChooseFolder(1);
    EXPECT_EQ(Names(choice), (std::vector<std::u16string>{u"Mail", u"Paste"}));
    EXPECT_TRUE(choice.Rows()[0].locked);
    EXPECT_EQ(choice.SelectedRow(), 1);
    EXPECT_EQ(choice.Selected(), 4) << "the preselection keeps the choice";
    choice.FinishPreselection();

    choice.ChooseFolder(0);
    EXPECT_EQ(Names(choice), (std::vector<std::u16string>{u"Reload", u"Fire"}));
    EXPECT_EQ(choice.Selected(), -1);
    EXPECT_EQ(choice.SelectedRow(), std::nullopt);
    // Row 1 of Games is Fire, record index 5; row 7 does not exist and leaves the selection as it
    // was.
    choice.ChooseRow(1);
    EXPECT_EQ(choice.Selected(), 5);
    choice.ChooseRow(7);
    EXPECT_EQ(choice.Selected(), 5) << "no such row";
}

TEST_F(LibraryChoiceTest, NoStartFolderWithoutAChoiceOrItsFolder) {
    // -1 means nothing is chosen, 6 is the orphan whose folder is missing, and 7 and 99 are past
    // the records.
    for (const std::int32_t selected : {-1, 6, 7, 99})
        EXPECT_EQ(LibraryChoice(library_, selected).StartFolderRow(), std::nullopt) << selected;
}

} // namespace
} // namespace mousecfg
