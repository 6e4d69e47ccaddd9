// mousectl's macro edits: the page's corrections and store, from the command
// line; refusals change nothing.

#include "tools/mousectl_fixture.h"

#include <gtest/gtest.h>

namespace mousecfg::testing {
namespace {

// SetUp relies on the store's order: the Games folder record comes first, then Reload and then
// Secret, which is why indices 1 and 2 name them.
class MousectlMacroEdit : public MousectlTest {
  protected:
    void SetUp() override {
        MousectlTest::SetUp();
        Expect0("add-folder macro Games");
        Expect0("add macro Games Reload");
        Expect0("add macro Games Secret");
        // Reload gets two actions through a folder file, Secret is locked.
        std::vector<MacroRecord> records =
            RecordsFromBytes<MacroRecord>(FileBytes(home_.path() / "Data" / "macro.bin"));
        // Two actions let the refusal test ask for action 2 and be told the macro has 2.
        records[1].action_count = 2;
        records[1].actions[0] = {0, 4, 1, 0, 100, 0, 0, 0};
        records[1].actions[1] = {0, 4, 2, 0, 10, 0, 0, 0};
        records[2].locked = 1;
        WriteFileBytes(home_.path() / "Data" / "macro.bin",
                       BytesFromRecords(std::span<const MacroRecord>(records)));
    }
    // Reads the store afresh on each call, so checks see what mousectl wrote, not what SetUp held.
    MacroRecord Reload() const {
        return RecordsFromBytes<MacroRecord>(FileBytes(home_.path() / "Data" / "macro.bin")).at(1);
    }
};

TEST_F(MousectlMacroEdit, EditsAreCorrectedLikeThePagesFieldsAndStored) {
    struct Case {
        const char* command;
        const char* line;
    };
    // The cases run in order on one store: the loop count is first held to 255, then set to 3, and
    // lowercase folder and macro names still find Games/Reload.
    const Case cases[] = {
        {"macro loop Games Reload 300", "macro Games/Reload: loop count 255 (300 held to 255)"},
        {"macro loop games reload 3", "macro Games/Reload: loop count 3"},
        {"macro delay Games Reload 0 5",
         "macro Games/Reload: action 0 pauses 10 ms (5 held to 10)"},
        {"macro insert-move Games Reload --after 0 -- -40000 7",
         "macro Games/Reload: pointer move to -32767, 7 (-40000 held to -32767) inserted as action "
         "1"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Has(Expect0(c.command).out, c.line)) << c.command;
    }
    // After the move is inserted at index 1, the earlier second action shifts to index 2, giving
    // three actions.
    const MacroRecord reload = Reload();
    EXPECT_EQ(reload.loop_count, 3);
    ASSERT_EQ(reload.action_count, 3);
    EXPECT_EQ(reload.actions[0].delay_ms, 10);
    EXPECT_EQ(reload.actions[1].code, 246);
    EXPECT_EQ(reload.actions[1].x, -32767);
    EXPECT_EQ(reload.actions[2].kind, 2);
}

TEST_F(MousectlMacroEdit, RefusedEditsSayWhyAndChangeNothing) {
    // Taken before any refusal, so the final comparison covers all five commands at once.
    const auto before = DataFiles();
    struct Case {
        const char* command;
        const char* error;
    };
    const Case cases[] = {
        {"macro loop Games Secret 2", "is locked"},
        {"macro loop Games Nothing 2", "there is no macro Games/Nothing"},
        {"macro loop Games Reload many", "COUNT must be a whole number, not 'many'"},
        {"macro delay Games Reload 2 50", "there is no action 2 (the macro has 2, counted from 0)"},
        {"macro insert-move Games Reload 1", "usage: mousectl macro insert-move"},
    };
    for (const Case& c : cases) {
        const CommandRun run = Invoke(c.command);
        EXPECT_EQ(run.exit_code, 1) << c.command;
        EXPECT_TRUE(Has(run.err, c.error)) << c.command << ": " << run.err;
    }
    EXPECT_EQ(DataFiles(), before);
}

} // namespace
} // namespace mousecfg::testing
