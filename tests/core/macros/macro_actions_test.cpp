// The macro page's edits of its working copy and the corrections of its
// number fields.

#include "common/name_text.h"
#include "core/macros/actions_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace mousecfg::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

enum class Field { kDelay, kLoop, kCoordinate };

struct FieldCase {
    Field field;
    const char16_t* typed;
    std::int64_t stored;
};

// The trailing -1 is reached only for a Field value outside the three enumerators.
std::int64_t Corrected(Field field, std::u16string_view text) {
    switch (field) {
    case Field::kDelay:
        return CorrectDelay(text);
    case Field::kLoop:
        return CorrectLoopCount(text);
    case Field::kCoordinate:
        return CorrectCoordinate(text);
    }
    return -1;
}

// Delay is held to 10..65535, loop count to 1..255 and coordinates to ±32767. For delay and loop
// count, empty, negative or lone-minus text takes the low bound, and an oversized digit string
// takes the high one. A coordinate stops at a minus that follows digits, so "12-3" gives 12 and
// "--5" gives 0.
TEST(MacroFieldsTest, TypedNumbersAreHeldToTheirFieldsRange) {
    const FieldCase cases[] = {
        {Field::kDelay, u"5", 10},
        {Field::kDelay, u"70000", 65535},
        {Field::kDelay, u"250", 250},
        {Field::kDelay, u"", 10},
        {Field::kDelay, u"-3", 10},
        {Field::kDelay, u"123456789012345678901234567890", 65535},
        {Field::kLoop, u"0", 1},
        {Field::kLoop, u"300", 255},
        {Field::kLoop, u"7", 7},
        {Field::kLoop, u"-", 1},
        {Field::kCoordinate, u"40000", 32767},
        {Field::kCoordinate, u"-40000", -32767},
        {Field::kCoordinate, u"-125", -125},
        {Field::kCoordinate, u"12-3", 12},
        {Field::kCoordinate, u"--5", 0},
    };
    for (const FieldCase& c : cases) {
        EXPECT_EQ(Corrected(c.field, c.typed), c.stored)
            << "field " << int(c.field) << " text " << Utf16ToUtf8(c.typed);
    }
}

TEST(MacroFieldsTest, CoordinateTextKeepsDigitsAndMinusAndStopsAtTheLimits) {
    struct Case {
        const char16_t* typed;
        const char16_t* shown;
        bool changed;
    };
    const Case cases[] = {
        {u"12a3", u"123", true},       {u"40000", u"32767", true}, {u"-99999", u"-32767", true},
        {u"-32767", u"-32767", false}, {u"123", u"123", false},    {u"x", u"", true},
    };
    // Characters other than digits and a minus are dropped and the value is clamped; changed is
    // false only when the shown text equals what was typed.
    for (const Case& c : cases) {
        const FilteredText filtered = FilterCoordinateText(c.typed);
        EXPECT_EQ(filtered.text, c.shown) << Utf16ToUtf8(c.typed);
        EXPECT_EQ(filtered.changed, c.changed) << Utf16ToUtf8(c.typed);
    }
}

TEST(MacroActionsTest, TheInsertionStepPutsTheEntryAtThePositionAndMovesItOn) {
    MacroAction entry{};
    entry.code = 99;
    struct Case {
        int position;
        std::vector<int> codes;
        int position_after;
    };
    const Case cases[] = {
        {-1, {4, 5, 6, 99}, -1},
        {0, {99, 4, 5, 6}, 1},
        {2, {4, 5, 99, 6}, 3},
        {3, {4, 5, 6, 99}, 4},
    };
    for (const Case& c : cases) {
        MacroActions actions = Numbered(3);
        int position = c.position;
        // With -1 the entry is appended and position stays -1. Otherwise it goes in at position
        // and position moves one on: position 0 puts 99 first and leaves 1, and position 3 (the
        // count) appends and leaves 4.
        EXPECT_TRUE(InsertAction(actions, position, entry));
        EXPECT_EQ(Codes(actions), c.codes) << "at " << c.position;
        EXPECT_EQ(position, c.position_after);
    }

    MacroActions full = Numbered(kMacroActionCount);
    int position = 5;
    // A full list refuses the insert and leaves the position and every entry as they were.
    EXPECT_FALSE(InsertAction(full, position, entry));
    EXPECT_EQ(position, 5);
    EXPECT_EQ(Codes(full), Codes(Numbered(kMacroActionCount)));
}

TEST(MacroActionsTest, MovingSwapsWithTheNeighbourExceptAtTheEnds) {
    struct Case {
        bool up;
        int row;
        std::optional<int> selected;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {true, 2, 1, {4, 6, 5, 7}},   {false, 1, 2, {4, 6, 5, 7}},  {true, 0, {}, {4, 5, 6, 7}},
        {false, 3, {}, {4, 5, 6, 7}}, {true, -1, {}, {4, 5, 6, 7}}, {false, 4, {}, {4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        MacroActions actions = Numbered(4);
        // Row 2 moved up swaps with row 1 and returns 1 as the new selection; the top row up, the
        // bottom row down and rows outside 0..3 return nothing and change nothing.
        const std::optional<int> selected =
            c.up ? MoveActionUp(actions, c.row) : MoveActionDown(actions, c.row);
        EXPECT_EQ(selected, c.selected) << (c.up ? "up " : "down ") << c.row;
        EXPECT_EQ(Codes(actions), c.codes) << (c.up ? "up " : "down ") << c.row;
    }
    // The pauses travel with their actions.
    MacroActions actions = Numbered(2);
    MoveActionDown(actions, 0);
    EXPECT_THAT(Rows(actions), ElementsAre(Row{5, kDown, 101}, Row{4, kDown, 100}));
}

TEST(MacroActionsTest, DeletingSelectsTheRowNowAtItsPlaceOrTheNewLast) {
    struct Case {
        int count;
        int row;
        std::optional<int> selected;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {3, 1, 1, {4, 6}},
        {3, 2, 1, {4, 5}},
        {1, 0, -1, {}},
        {3, 3, {}, {4, 5, 6}},
    };
    for (const Case& c : cases) {
        MacroActions actions = Numbered(c.count);
        // Deleting row 1 of 3 selects 1, which now holds code 6; deleting the last row selects the
        // new last; emptying the list gives -1; an out-of-range row gives nothing.
        EXPECT_EQ(DeleteAction(actions, c.row), c.selected) << c.count << " " << c.row;
        EXPECT_EQ(Codes(actions), c.codes);
        // The slot at the new count is the one freed by the shift.
        EXPECT_EQ(actions.entries[static_cast<std::size_t>(actions.count)].code, 0)
            << "the freed entry is cleared";
    }
}

TEST(MacroActionsTest, InsertMoveGoesAfterTheSelectionBelowThirtySixActions) {
    MacroActions five = Numbered(5);
    // Selection 2 puts the move at row 3 with code 246, the placeholder pause and the given
    // offsets; a selection of -1 appends instead.
    EXPECT_EQ(InsertPointerMove(five, 2, -40, 7), 3);
    EXPECT_THAT(Codes(five), ElementsAre(4, 5, 6, 246, 7, 8));
    const MacroAction& move = five.entries[3];
    EXPECT_EQ(move.kind, kMove);
    EXPECT_EQ(move.delay_ms, kPlaceholderDelayMs);
    EXPECT_EQ(move.x, -40);
    EXPECT_EQ(move.y, 7);

    MacroActions appended = Numbered(2);
    EXPECT_EQ(InsertPointerMove(appended, -1, 1, 1), 2);
    EXPECT_THAT(Codes(appended), ElementsAre(4, 5, 246));

    MacroActions room = Numbered(35);
    // Appending to 35 actions reaches 36, after which any further move is refused and the count
    // stays 36.
    EXPECT_EQ(InsertPointerMove(room, -1, 0, 0), 35);
    EXPECT_EQ(room.count, 36);
    EXPECT_EQ(InsertPointerMove(room, 3, 0, 0), std::nullopt);
    EXPECT_EQ(room.count, 36);
}

TEST(MacroActionsTest, ACapturedKeyChangesOnlyTheCodeOfAPressOrRelease) {
    MacroActions actions = Actions({{4, kDown, 30}, {246, kMove, 10}});
    // Only a press or release whose code actually changes returns true; row 2 lies past the two
    // entries.
    EXPECT_TRUE(SetActionCode(actions, 0, 20));
    EXPECT_FALSE(SetActionCode(actions, 0, 20)) << "the same key changes nothing";
    EXPECT_FALSE(SetActionCode(actions, 1, 20)) << "a pointer move keeps its code";
    EXPECT_FALSE(SetActionCode(actions, 2, 20));
    EXPECT_THAT(Rows(actions), ElementsAre(Row{20, kDown, 30}, Row{246, kMove, 10}));
}

TEST(MacroActionsTest, ARecordsCountIsHeldToTheRoomItHas) {
    MacroRecord record{};
    record.action_count = 200;
    record.actions[39].code = 7;
    // An action count of 200 is cut to kMacroActionCount, while the entries themselves, up to
    // index 39, are still copied.
    const MacroActions actions = MacroActions::FromRecord(record);
    EXPECT_EQ(actions.count, kMacroActionCount);
    EXPECT_EQ(actions.entries[39].code, 7);
}

} // namespace
} // namespace mousecfg::testing
