// The macro page through its real widgets: listing, the action rows and the
// detail panel, editing and storing, locked macros, folders and macros made,
// renamed and deleted through the dialogs, files, and the page's side of
// recording and key capture on a fake hook and clock.

#include "macros/macro_timeline_view.h"
#include "page_host.h"

#include <QPushButton>
#include <cstring>
#include <gmock/gmock.h>

namespace mousecfg::testing {
namespace {

using ::testing::ElementsAre;

// Action kinds as stored in MacroAction::kind by Macro's {code, kind, delay} triples. Recorded and
// captured actions are checked against the same values. A kMove row gets its offsets from the
// action's x and y, which Macro leaves at zero.
constexpr int kDown = 1;
constexpr int kUp = 2;
constexpr int kMove = 0;

// Every test here starts from the same small library through StartWithLibrary. The tests then read
// back the page's in-memory records with Stored and StoredCodes, and the written macro.bin with
// OnDisk.
class MacroPageTest : public MacroPageFixture {
  protected:
    // Games: Reload (A down, A up, left down, a move), Secret (locked);
    // Other: Jump.
    void StartWithLibrary(bool hook_works = true) {
        // Reload's delays add up to 100 + 50 + 20 + 10 = 180 ms, the total the timeline view is
        // expected to show.
        MacroRecord reload =
            Macro(u"Games", u"Reload",
                  {{4, kDown, 100}, {4, kUp, 50}, {240, kDown, 20}, {246, kMove, 10}});
        // Macro writes only code, kind and delay, so the move's offsets are set on the record
        // afterwards; its row label then reads "X: 10 Y: -5".
        reload.actions[3].x = 10;
        reload.actions[3].y = -5;
        // Macro starts every record at one loop, so 3 here is what makes edit_loop_time show "3"
        // once Reload is chosen.
        reload.loop_count = 3;
        // The order fixes the library indexes used by every test: 0 Games folder, 1 Reload, 2
        // Secret, 3 Other folder, 4 Jump. Stored(1) is therefore Reload and Stored(2) is Secret.
        Start({Folder(u"Games"), reload, Macro(u"Games", u"Secret", {{5, kDown, 10}}, true),
               Folder(u"Other"), Macro(u"Other", u"Jump", {{44, kDown, 10}, {44, kUp, 10}})},
              hook_works);
    }
    // Collects only the first action_count codes of a stored record. A test can then check the
    // order left by moves, inserts and deletes as one vector.
    std::vector<int> StoredCodes(std::size_t index) const {
        std::vector<int> codes;
        const MacroRecord& macro = Stored(index);
        for (int i = 0; i < macro.action_count; ++i)
            codes.push_back(macro.actions[i].code);
        return codes;
    }
};

TEST_F(MacroPageTest, FoldersMacrosAndActionRowsShowTheLibrary) {
    StartWithLibrary();
    auto* combo = Find<QComboBox>("macro_combo");
    // Games is chosen at start, so the macro list holds only its two macros: Reload, and the
    // locked Secret at row 1.
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), "Games");
    ASSERT_EQ(MacroList().count(), 2);
    EXPECT_EQ(MacroList().RowText(0), "Reload");
    EXPECT_EQ(MacroList().RowImage(0), "");
    EXPECT_TRUE(MacroList().RowImage(1).startsWith("res='skins/lock.png'"));
    EXPECT_EQ(ActionList().count(), 0) << "no macro is chosen yet";

    ChooseMacro(0);
    ASSERT_EQ(ActionList().count(), 4);
    EXPECT_EQ(Find<QLineEdit>("edit_macro_name")->text(), "Reload");
    EXPECT_EQ(Find<QLineEdit>("edit_loop_time")->text(), "3");
    struct RowCase {
        QString key, action, delay, key_image, action_image;
    };
    // Code 4 is shown as "A" and code 240 as "Left button". The move row shows its offsets as the
    // action text and has no action image.
    const RowCase rows[] = {
        {"A", "Press", "100", "keyboard_key_action.png", "macro_key_down.png"},
        {"A", "Release", "50", "keyboard_key_action.png", "macro_key_up.png"},
        {"Left button", "Press", "20", "mouse.png", "macro_key_down.png"},
        {"Move", "X: 10 Y: -5", "10", "move.png", ""},
    };
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(RowLabel(row, "key"), rows[row].key) << row;
        EXPECT_EQ(RowLabel(row, "action"), rows[row].action) << row;
        EXPECT_EQ(RowLabel(row, "delay"), rows[row].delay) << row;
        const QString key_image =
            ActionList().RowControl(row, "key")->property("mousecfgBkImage").toString();
        const QString action_image =
            ActionList().RowControl(row, "action")->property("mousecfgBkImage").toString();
        EXPECT_TRUE(key_image.contains(rows[row].key_image)) << row << key_image.toStdString();
        // contains("") is true for any string, so this line is what checks that the move row has
        // no action image at all.
        EXPECT_EQ(action_image.isEmpty(), rows[row].action_image.isEmpty()) << row;
        EXPECT_TRUE(action_image.contains(rows[row].action_image)) << row;
    }
    auto* timeline = host_->findChild<CMacroTimelineView*>();
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->Timeline().total_ms, 180);

    // The detail panel follows the chosen action's kind.
    struct DetailCase {
        int row;
        bool key_part, key_edit, button_combo, move_part;
    };
    // The first case calls no ChooseAction because loading a macro already selects its last row,
    // 3. Row 0 is a key action and row 2 a mouse button action.
    const DetailCase details[] = {
        {3, false, false, false, true}, // the last row is chosen on loading
        {0, true, true, false, false},
        {2, true, false, true, false},
    };
    for (const DetailCase& d : details) {
        if (d.row != 3)
            ChooseAction(d.row);
        EXPECT_EQ(page_->SelectedAction(), d.row);
        EXPECT_EQ(Find("macro_key_hor")->isVisible(), d.key_part) << d.row;
        EXPECT_EQ(Find("edit_macro_action")->isVisible(), d.key_edit) << d.row;
        EXPECT_EQ(Find("macro_mouse_action_combo")->isVisible(), d.button_combo) << d.row;
        EXPECT_EQ(Find("macro_mouse_move_hor")->isVisible(), d.move_part) << d.row;
        EXPECT_TRUE(Find("macro_delay_hor")->isVisible()) << d.row;
    }
    // The loop ends on row 2, so the detail panel shows that row's 20 ms delay. Combo index 0
    // stands for code 240 here, as index 4 later gives 244.
    EXPECT_EQ(Find<QLineEdit>("edit_macro_delay")->text(), "20");
    EXPECT_EQ(Find<QComboBox>("macro_mouse_action_combo")->currentIndex(), 0);

    // A locked macro shows nothing of itself.
    ChooseMacro(1);
    // A locked macro leaves the editor at its empty state: no rows, no name, one loop, and no
    // delay panel.
    EXPECT_EQ(ActionList().count(), 0);
    EXPECT_EQ(Find<QLineEdit>("edit_loop_time")->text(), "1");
    EXPECT_EQ(Find<QLineEdit>("edit_macro_name")->text(), "");
    EXPECT_FALSE(Find("macro_delay_hor")->isVisible());
}

TEST_F(MacroPageTest, TypedNumbersAreCorrectedShownAndStored) {
    StartWithLibrary();
    ChooseMacro(0);
    ChooseAction(0);
    using Field = int (*)(const MacroRecord&);
    const Field delay = [](const MacroRecord& m) { return int(m.actions[0].delay_ms); };
    const Field loops = [](const MacroRecord& m) { return int(m.loop_count); };
    struct Case {
        const char* field;
        QString typed;
        QString shown;
        Field stored; // null: the field is not part of the macro
    };
    // Each case gives what is typed, what the field shows after focus leaves, and what is stored.
    // Delays end up in 10..65535, loops in 1..255 and offsets in -32767..32767. Non-digits are
    // dropped, so "1x2" becomes "12".
    const Case cases[] = {
        {"edit_macro_delay", "5", "10", delay},
        {"edit_macro_delay", "70000", "65535", delay},
        {"edit_loop_time", "0", "1", loops},
        {"edit_loop_time", "300", "255", loops},
        {"edit_default_delay", "3", "10", nullptr},
        {"edit_default_delay", "99999", "65535", nullptr},
        {"edit_insert_x", "-40000", "-32767", nullptr},
        {"edit_insert_y", "1x2", "12", nullptr},
    };
    for (const Case& c : cases) {
        Type(c.field, c.typed);
        EXPECT_EQ(Find<QLineEdit>(c.field)->text(), c.shown)
            << c.field << " " << c.typed.toStdString();
        if (c.stored) {
            EXPECT_EQ(QString::number(c.stored(Stored(1))), c.shown) << c.field;
        }
    }
    // The 300 typed into edit_loop_time was clamped to 255, and that value is already in
    // macro.bin, not only in memory.
    EXPECT_EQ(OnDisk().at(1).loop_count, 255) << "stored means written through";
    // Row 0's label shows the 70000 typed as its delay, clamped to 65535.
    EXPECT_EQ(RowLabel(0, "delay"), "65535");

    // Coordinates: only digits and '-' while typing, the limits at once.
    ChooseAction(3);
    // On the move row, "12a3" loses its letter and becomes 123, while -40000 is clamped to -32767.
    // Both values are stored and shown in the row label.
    Type("edit_macro_action_x", "12a3");
    EXPECT_EQ(Find<QLineEdit>("edit_macro_action_x")->text(), "123");
    Type("edit_macro_action_y", "-40000");
    EXPECT_EQ(Find<QLineEdit>("edit_macro_action_y")->text(), "-32767");
    EXPECT_EQ(Stored(1).actions[3].x, 123);
    EXPECT_EQ(Stored(1).actions[3].y, -32767);
    EXPECT_EQ(RowLabel(3, "action"), "X: 123 Y: -32767");
}

TEST_F(MacroPageTest, ActionButtonsEditTheMacroAndRefreshTheButtonsUsingIt) {
    StartWithLibrary();
    // Button 2 uses Reload (macro_index 1). Each edit of Reload below must count a button refresh
    // and update the button's own copy of the actions.
    ButtonEntry& button = host_->CurrentProfile().buttons[2];
    button.macro_index = 1;
    ChooseMacro(0);

    ChooseAction(2);
    // Moving row 2 up turns {4, 4, 240, 246} into {4, 240, 4, 246}, and the selection follows the
    // moved action to row 1.
    Click("btn_macro_move_up");
    EXPECT_EQ(page_->SelectedAction(), 1);
    EXPECT_EQ(StoredCodes(1), (std::vector<int>{4, 240, 4, 246}));
    EXPECT_EQ(RowLabel(1, "key"), "Left button");
    EXPECT_EQ(host_->button_refreshes, 1);
    EXPECT_EQ(button.macro_actions[1].code, 240) << "the button's copy follows";

    // The left button action is now at row 1. Choosing combo item 4 changes its code from 240 to
    // 244 and leaves its place unchanged.
    Find<QComboBox>("macro_mouse_action_combo")->setCurrentIndex(4);
    EXPECT_EQ(StoredCodes(1), (std::vector<int>{4, 244, 4, 246}));

    // Row 1 moves to 2 and then to 3: {4, 244, 4, 246} becomes {4, 4, 244, 246} and then {4, 4,
    // 246, 244}. A third move cannot go past the end, and the 20 ms delay travels with the action.
    Click("btn_macro_move_down");
    Click("btn_macro_move_down");
    EXPECT_EQ(StoredCodes(1), (std::vector<int>{4, 4, 246, 244}));
    Click("btn_macro_move_down"); // the last row stays
    EXPECT_EQ(page_->SelectedAction(), 3);
    EXPECT_EQ(RowLabel(3, "delay"), "20");

    ChooseAction(0);
    // The typed y of 40000 is clamped to 32767. The new move goes in after the chosen row 0, so it
    // lands at index 1 with a 10 ms delay.
    Type("edit_insert_x", "-7");
    Type("edit_insert_y", "40000");
    Click("btn_insert_move");
    EXPECT_EQ(StoredCodes(1), (std::vector<int>{4, 246, 4, 246, 244}));
    EXPECT_EQ(Stored(1).actions[1].x, -7);
    EXPECT_EQ(Stored(1).actions[1].y, 32767);
    EXPECT_EQ(Stored(1).actions[1].delay_ms, 10);
    EXPECT_EQ(page_->SelectedAction(), 1) << "the new move is chosen";

    ChooseAction(4);
    // Deleting the last row, index 4, moves the selection to the new last row, 3. Clearing then
    // empties the record, the list, macro.bin's copy and the button's events, and leaves no row
    // chosen.
    Click("btn_macro_action_delete");
    EXPECT_EQ(page_->SelectedAction(), 3) << "the new last";
    Click("btn_macro_clear_all");
    EXPECT_EQ(Stored(1).action_count, 0);
    EXPECT_EQ(ActionList().count(), 0);
    EXPECT_EQ(page_->SelectedAction(), -1);
    EXPECT_EQ(OnDisk().at(1).action_count, 0);
    EXPECT_EQ(button.event_count, 0);
}

TEST_F(MacroPageTest, ALockedMacroAndItsFileStayAsTheyAre) {
    StartWithLibrary();
    // Secret's bytes in memory and on disk are compared whole after every attempted edit. Padding
    // and unused action slots must therefore stay the same too.
    const MacroRecord before = Stored(2);
    const std::vector<MacroRecord> disk_before = OnDisk();
    ChooseMacro(1);
    Type("edit_loop_time", "9");
    Click("btn_macro_clear_all");
    Type("edit_insert_x", "5");
    Click("btn_insert_move");
    EXPECT_EQ(std::memcmp(&Stored(2), &before, sizeof before), 0);
    EXPECT_EQ(std::memcmp(&OnDisk().at(2), &disk_before.at(2), sizeof before), 0);
    EXPECT_TRUE(MacroList().RowImage(1).contains("lock.png"));
}

TEST_F(MacroPageTest, FoldersAndMacrosAreMadeRenamedAndDeletedThroughTheDialogs) {
    StartWithLibrary();
    // A new folder is listed and chosen.
    AnswerName("New Folder");
    Click("btn_add_macro_floder");
    // The name typed as "New Folder" is kept without its space.
    EXPECT_THAT(page_->Folders(), ElementsAre(u"Games", u"Other", u"NewFolder"));
    EXPECT_EQ(page_->FolderIndex(), 2);
    EXPECT_EQ(MacroList().count(), 0);
    EXPECT_FALSE(Find("disable_window_ver")->isVisible()) << "the cover goes with the dialog";

    // A new macro in it is listed, chosen and loaded.
    AnswerName("Fire");
    Click("btn_add_macro");
    ASSERT_EQ(MacroList().count(), 1);
    // CurrentMacro is an index into the whole library, not into the folder: Fire is row 0 of the
    // list but index 6.
    EXPECT_EQ(page_->CurrentMacro(), 6u);
    EXPECT_EQ(Find<QLineEdit>("edit_macro_name")->text(), "Fire");

    // Renamed through the menu command, and through the name field.
    AnswerName("Burst");
    Menu("rename_macro");
    EXPECT_EQ(MacroList().RowText(0), "Burst");
    EXPECT_EQ(ReadName(OnDisk().at(6).macro_name), u"Burst");
    // Editing the name field opens the name dialog, and the dialog's answer "Salvo" wins over the
    // typed "Volley". qWait gives the poll timer and the dialog time to run.
    AnswerName("Salvo");
    Type("edit_macro_name", "Volley");
    QTest::qWait(50);
    EXPECT_EQ(MacroList().RowText(0), "Salvo");

    // Deleting the only macro clears the editor.
    Click("btn_delete_macro");
    EXPECT_EQ(MacroList().count(), 0);
    EXPECT_EQ(page_->CurrentMacro(), std::nullopt);
    EXPECT_EQ(Find<QLineEdit>("edit_macro_name")->text(), "");
    EXPECT_EQ(Find<QLineEdit>("edit_loop_time")->text(), "1");

    // Deleting a macro while others remain shows the one now at its place.
    Find<QComboBox>("macro_combo")->setCurrentIndex(0);
    ChooseMacro(0);
    Click("btn_delete_macro");
    ASSERT_EQ(MacroList().count(), 1);
    EXPECT_EQ(MacroList().currentRow(), 0);
    EXPECT_EQ(page_->CurrentMacro(), 1u) << "Secret, now at index 1";

    // Deleting a folder shows the one now at its place, or the one before.
    Click("btn_delete_macro_floder");
    EXPECT_THAT(page_->Folders(), ElementsAre(u"Other", u"NewFolder"));
    EXPECT_EQ(page_->FolderIndex(), 0);
    EXPECT_EQ(MacroList().RowText(0), "Jump");
    Find<QComboBox>("macro_combo")->setCurrentIndex(1);
    Click("btn_delete_macro_floder");
    EXPECT_THAT(page_->Folders(), ElementsAre(u"Other"));
    EXPECT_EQ(page_->FolderIndex(), 0);
    EXPECT_EQ(MacroList().count(), 1);
    EXPECT_THAT(host_->dialogs.asked,
                ElementsAre("delete_macro_text", "delete_macro_text", "delete_macro_dir_text",
                            "delete_macro_dir_text"));

    // A cancelled confirmation changes nothing.
    host_->dialogs.answers = {0};
    Click("btn_delete_macro_floder");
    EXPECT_EQ(page_->Folders().size(), 1u);
}

TEST_F(MacroPageTest, MacrosTravelThroughFiles) {
    StartWithLibrary();
    const QString folder = data_.path();
    ChooseMacro(0);
    // dialogs.files scripts the path that the next file dialog returns.
    host_->dialogs.files = {folder + "/reload.mbin"};
    Menu("export_pw_macro");
    EXPECT_EQ(host_->dialogs.filters.back().patterns, "*.mbin;*.MBIN");

    // Into the chosen folder, named after the file, locked as exported.
    host_->dialogs.files = {folder + "/reload.mbin"};
    // The import goes into the chosen folder, Games. Its name comes from the file name "reload",
    // which clashes with Reload and so becomes "reload_1". It arrives locked, so it shows no
    // actions.
    Menu("import_macro");
    ASSERT_EQ(MacroList().count(), 3);
    EXPECT_EQ(MacroList().RowText(2), "reload_1") << "Reload is there already";
    EXPECT_EQ(MacroList().currentRow(), 2);
    EXPECT_TRUE(MacroList().RowImage(2).contains("lock.png"));
    EXPECT_EQ(ActionList().count(), 0);
    EXPECT_EQ(Stored(1).locked, 0) << "the library keeps its own lock";

    // A folder file comes back as a new folder, chosen.
    host_->dialogs.files = {folder + "/Games.mbins"};
    Menu("export_macro_dir");
    host_->dialogs.files = {folder + "/Games.mbins"};
    Menu("import_macro_dir");
    EXPECT_THAT(page_->Folders(), ElementsAre(u"Games", u"Other", u"Games_1"));
    EXPECT_EQ(page_->FolderIndex(), 2);
    EXPECT_EQ(MacroList().count(), 3);

    // A file that is no macro is refused and said so.
    std::ofstream(DataPath() / "short.mbin") << "not a macro";
    host_->dialogs.files = {folder + "/short.mbin"};
    Menu("import_macro");
    EXPECT_EQ(host_->dialogs.asked.back(), "import_macro_failed_text");
    EXPECT_EQ(MacroList().count(), 3);
}

TEST_F(MacroPageTest, RecordingTakesReportsWithMeasuredPausesAndStoresAtTheStop) {
    StartWithLibrary();
    ChooseMacro(0);
    Find<COptionButton>("macro_delay_option_3")->click();
    EXPECT_EQ(page_->RecordDelayMode(), DelayMode::kMeasured);

    // Started with no action chosen: the new actions are all there is.
    Click("btn_macro_clear_all");
    auto* record = Find<QPushButton>("btn_record");
    // The pointer enters the record button first. The mouse hook is then installed but left
    // disabled, so the click that stops recording is not recorded.
    host_->SendNotify(record, NotifyType::MouseEnter);
    QTest::mouseClick(record, Qt::LeftButton);
    ASSERT_TRUE(page_->Recording());
    EXPECT_EQ(ControlText(record), "Stop");
    EXPECT_EQ(ActionList().count(), 0);
    EXPECT_THAT(g_fake_hook.calls, ElementsAre("installhook", "installmousehook"));
    EXPECT_TRUE(g_fake_hook.keyboard_on);
    EXPECT_FALSE(g_fake_hook.mouse_on) << "the pointer rests on the record button";

    // The clock moves before each report: A goes down at +500, repeats at +600, goes up at +700,
    // and so on. With scan_a at 16, A is stored as code 20 and shown as "Q".
    Report(500, kMsgHookKey, 'A', 0);
    Report(100, kMsgHookKey, 'A', 0); // auto-repeat
    Report(100, kMsgHookKey, 'A', 1);
    host_->SendNotify(record, NotifyType::MouseLeave);
    EXPECT_TRUE(g_fake_hook.mouse_on);
    Report(150, kMsgHookMouse, 0x201, 0);
    Report(100, kMsgHookMouse, 0x20A, 120);
    Report(60, kMsgHookMouse, 0x202, 0);
    Report(40, kMsgHookKey, 'B', 0);
    ASSERT_EQ(ActionList().count(), 5);
    EXPECT_EQ(RowLabel(0, "key"), "Q") << "A on a layout that puts it where Q is";
    EXPECT_EQ(page_->SelectedAction(), 4) << "the newest row is chosen";
    EXPECT_EQ(Stored(1).action_count, 0) << "nothing is stored before the stop";

    host_->SendNotify(record, NotifyType::MouseEnter);
    QTest::mouseClick(record, Qt::LeftButton);
    EXPECT_FALSE(page_->Recording());
    EXPECT_EQ(ControlText(record), "Record");
    // Stopping removes both hooks, in the same order they were installed.
    EXPECT_THAT(g_fake_hook.calls,
                ElementsAre("installhook", "installmousehook", "removehook", "removemousehook"));
    const MacroRecord& stored = Stored(1);
    ASSERT_EQ(stored.action_count, 5);
    // Each delay is the pause until the next stored input. A down lasts 700 - 500 = 200, and 850 -
    // 700 = 150 runs until the left button goes down. The 500 before the first input, the repeat
    // and the report in between add no actions, and the last action gets 10.
    const int expected[][3] = {
        {20, kDown, 200}, {20, kUp, 150}, {240, kDown, 160}, {240, kUp, 40}, {5, kDown, 10}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(stored.actions[i].code, expected[i][0]) << i;
        EXPECT_EQ(stored.actions[i].kind, expected[i][1]) << i;
        EXPECT_EQ(stored.actions[i].delay_ms, expected[i][2]) << i;
    }
    EXPECT_EQ(OnDisk().at(1).action_count, 5);
}

TEST_F(MacroPageTest, LeavingThePageOrChangingTheMacroStopsTheRecording) {
    StartWithLibrary();
    ChooseMacro(0);
    ChooseAction(1);
    auto* record = Find<QPushButton>("btn_record");
    // No MouseEnter was sent, so the mouse hook is enabled at once.
    QTest::mouseClick(record, Qt::LeftButton);
    ASSERT_TRUE(page_->Recording());
    EXPECT_TRUE(g_fake_hook.mouse_on) << "clicked without the pointer having entered";
    Report(300, kMsgHookKey, 'B', 0);
    // The B press is added to Reload's four actions and goes in after the chosen row 1, at row 2.
    EXPECT_EQ(ActionList().count(), 5);
    EXPECT_EQ(page_->SelectedAction(), 2) << "inserted after the chosen action";

    // Switching to another tab stops the recording, removes both hooks and stores the five
    // actions.
    host_->ShowMacroPage(false);
    EXPECT_FALSE(page_->Recording());
    EXPECT_EQ(g_fake_hook.keyboard, nullptr);
    EXPECT_EQ(g_fake_hook.mouse, nullptr);
    EXPECT_EQ(Stored(1).action_count, 5);
    // Row 1 keeps its 50 ms delay: the 300 ms wait before B is not added to it.
    EXPECT_EQ(Stored(1).actions[1].delay_ms, 50) << "the pause before the first input is dropped";

    host_->ShowMacroPage(true);
    QTest::mouseClick(record, Qt::LeftButton);
    ASSERT_TRUE(page_->Recording());
    // An edit by hand stops the recording first, so the delete works on the stored five actions
    // and leaves four.
    Click("btn_macro_action_delete"); // an edit by hand
    EXPECT_FALSE(page_->Recording());
    EXPECT_EQ(Stored(1).action_count, 4);
    QTest::mouseClick(record, Qt::LeftButton);
    ASSERT_TRUE(page_->Recording());
    // Hiding the window stops recording, but minimizing does not.
    host_->hide(); // to the tray
    EXPECT_FALSE(page_->Recording());
    host_->show();
    QTest::mouseClick(record, Qt::LeftButton);
    ASSERT_TRUE(page_->Recording());
    host_->showMinimized(); // not hidden: a user may record into another window
    EXPECT_TRUE(page_->Recording());
    host_->showNormal();
    // Choosing another macro stops the recording as well, and the keyboard hook is gone.
    ChooseMacro(1);
    EXPECT_FALSE(page_->Recording());
    EXPECT_EQ(g_fake_hook.keyboard, nullptr);

    // Locked macros and full ones do not record.
    QTest::mouseClick(record, Qt::LeftButton);
    EXPECT_FALSE(page_->Recording());
    EXPECT_FALSE(record->isChecked());
}

TEST_F(MacroPageTest, TheKeyFieldTakesTheNextKeyWhileItHasTheFocus) {
    StartWithLibrary();
    ChooseMacro(0);
    ChooseAction(1);
    QLineEdit* key = Find<QLineEdit>("edit_macro_action");
    // Focus on the key field installs only the keyboard hook; no mouse hook is involved.
    key->setFocus();
    QCoreApplication::processEvents();
    EXPECT_THAT(g_fake_hook.calls, ElementsAre("installhook"));
    // The fake layout gives B scan code 48, which the page stores as code 5. Row 1 keeps its kUp
    // kind.
    Report(0, kMsgHookKey, 'B', 0);
    Report(0, kMsgHookKey, 'B', 1);
    EXPECT_EQ(key->text(), "B");
    EXPECT_EQ(Stored(1).actions[1].code, 5);
    EXPECT_EQ(Stored(1).actions[1].kind, kUp) << "only the key changes";
    EXPECT_EQ(RowLabel(1, "key"), "B");
    // Losing focus removes the keyboard hook again.
    key->clearFocus();
    EXPECT_THAT(g_fake_hook.calls, ElementsAre("installhook", "removehook"));
}

TEST_F(MacroPageTest, WithoutAWorkingHookRecordingIsUnavailableAndSaysWhy) {
    // Start sets scan_a to 0 here, so the fake layout reports no keyboard, and the page treats the
    // hook as unavailable.
    StartWithLibrary(false);
    EXPECT_FALSE(page_->Hook().available());
    auto* record = Find<QPushButton>("btn_record");
    EXPECT_FALSE(record->isEnabled());
    EXPECT_EQ(record->toolTip(), LangText("record_unavailable_tip_text"));
    ChooseMacro(0);
    // A key message handed straight to the page does not start recording when there is no hook.
    page_->HandleMessage({kMsgHookKey, 'A', 0, {}});
    EXPECT_FALSE(page_->Recording());
    // Everything else still works.
    ChooseAction(0);
    // Edits that do not need the hook still reach the stored record.
    Type("edit_macro_delay", "77");
    EXPECT_EQ(Stored(1).actions[0].delay_ms, 77);
}

} // namespace
} // namespace mousecfg::testing
