// The button page through its real skin: menu commands reaching the profile
// bytes, dialog results accepted and refused, the layer options, the hover
// pictures and where the action menu opens.

#include "button_page_fixture.h"
#include "uikit/controls.h"
#include "uikit/menu_wnd.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <cstring>

namespace mousecfg::testing {
namespace {

// Tests the button page through its skin on the ButtonPageTest fixture. The fixture's Choose runs
// a slot's menu item, Profile() exposes the record the page edits, and Caption and Slot read the
// slot controls. dialogs_ scripts the dialog results and context_.Script().asked records every
// question put to the user. SameBytes compares whole profile records byte for byte, so a test can
// prove that a refused or cancelled action changed nothing at all. TearDown closes any menu still
// open so that it cannot leak into the next test.
bool SameBytes(const ProfileRecord& a, const ProfileRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class ButtonPage : public ButtonPageTest {
  protected:
    // Closes any menu still open, for example when the placement test stops at an ASSERT before
    // its own CloseCurrent, so the next test starts with no current menu.
    void TearDown() override { CMenuWnd::CloseCurrent(); }
};

// Captions are read for slots of both layers (16 is past the office slots) while only the office
// layer's controls are visible; every index below kButtonCount must resolve to a slot widget.
TEST_F(ButtonPage, ShowsEverySlotsCaptionInTheShownLayer) {
    EXPECT_EQ(Caption(0), "Left click");
    EXPECT_EQ(Caption(16), "Fire recoil pattern");
    EXPECT_EQ(Caption(14), "Scroll up");
    EXPECT_EQ(Slot(0)->property("textKey").toString(), "click_text");
    EXPECT_TRUE(Control("office_mode_left")->isVisibleTo(area_));
    EXPECT_FALSE(Control("game_mode_right")->isVisibleTo(area_));
    for (int slot = 0; slot < kButtonCount; ++slot)
        EXPECT_NE(Slot(slot), nullptr) << slot;
}

TEST_F(ButtonPage, MenuCommandsReachTheProfile) {
    struct Case {
        int slot;
        const char* item;
        std::vector<std::pair<int, int>> ids; // slot -> id afterwards
        const char* caption;                  // of the first slot
    };
    // Each case lists every slot whose id must change. mode_switch on slot 3 also writes id 26
    // into slot 19, sixteen places on in the other layer, and both slots must then show the same
    // caption; juji_10 on slot 9 yields id 1, shown as "Left click".
    const Case cases[] = {
        {5, "dpi_cycle", {{5, 6}}, "DPI cycle"},
        {1, "BUTTON_OFF", {{1, 0}}, "Disabled"},
        {3, "mode_switch", {{3, 26}, {19, 26}}, "Mode switch"},
        {7, "juji_3", {{7, 85}}, "Sniper DPI-400"},
        {9, "juji_10", {{9, 1}}, "Left click"},
    };
    for (const Case& c : cases) {
        Choose(c.slot, c.item);
        for (const auto& [slot, id] : c.ids) {
            EXPECT_EQ(Profile().buttons[slot].action_id, id) << c.item << " slot " << slot;
            EXPECT_EQ(Caption(slot), Caption(c.slot)) << c.item;
        }
        EXPECT_EQ(Caption(c.slot), c.caption) << c.item;
    }
    // Other slots still hold a left click, so none of these commands triggers the last-left-click
    // question.
    EXPECT_TRUE(context_.Script().asked.empty());
    // The menu's command has already been consumed, so a second command is rejected and slot 9
    // keeps the id 1 written by juji_10.
    EXPECT_FALSE(page_->HandleMenuCommand("dpi_up")) << "a menu gives one command";
    EXPECT_EQ(Profile().buttons[9].action_id, 1);
}

// Slot 0 holds the only left click, so disabling it is refused with one question, and every
// profile byte stays as it was.
TEST_F(ButtonPage, TheLastLeftClickIsKept) {
    const ProfileRecord before = Profile();
    Choose(0, "button_off");
    EXPECT_EQ(context_.Script().asked, std::vector<QString>{"one_left_click_text"});
    EXPECT_TRUE(SameBytes(Profile(), before));
    EXPECT_EQ(Caption(0), "Left click");
}

// Slot 8 runs each item twice: first with the dialog cancelled, which must leave every byte
// unchanged, then accepted, which writes the id and caption. After the loop the gun dialog has run
// last, so slot 8 holds its index 1 and colour 0x0000FF, and an event count of 5.
TEST_F(ButtonPage, DialogResultsAreWrittenOnlyWhenAccepted) {
    // Modifiers Ctrl and Shift with key 14 appear as "Ctrl+Shift+K" in the caption below.
    dialogs_->shortcut_result = {kModifierCtrl | kModifierShift, 14};
    dialogs_->fire_result = {5, 40};
    dialogs_->macro_result = {1, 2, true, 0x00FF00};
    dialogs_->gun_result = {1, 1, 0x0000FF};
    struct Case {
        const char* item;
        int id;
        const char* caption;
    };
    const Case cases[] = {
        {"shortcut", 21, "Ctrl+Shift+K"},
        {"fire_click", 10, "Fire key"},
        {"select_macro", 57, "Left macro: Games-Reload"},
        {"select_gun", 121, "Pattern: Rifles-ak"},
    };
    for (const Case& c : cases) {
        dialogs_->accept = false;
        const ProfileRecord before = Profile();
        Choose(8, c.item);
        EXPECT_TRUE(SameBytes(Profile(), before)) << c.item << " cancelled";
        dialogs_->accept = true;
        Choose(8, c.item);
        EXPECT_EQ(Profile().buttons[8].action_id, c.id) << c.item;
        EXPECT_EQ(Caption(8), c.caption) << c.item;
    }
    EXPECT_EQ(Profile().buttons[8].gun_index, 1);
    EXPECT_EQ(Profile().buttons[8].assign_color, 0x0000FFu);
    EXPECT_EQ(Profile().buttons[8].event_count, 5);
}

// Dialogs open pre-filled from the slot. The macro dialog receives index 1, mode 2 and the colour.
// The shortcut dialog starts at {0, 0} even though shortcut_modifiers is 5, because the slot holds
// the macro action 57.
TEST_F(ButtonPage, DialogsStartFromTheSlotAndRefusedResultsChangeNothing) {
    ButtonEntry& entry = Profile().buttons[6];
    entry.action_id = 57;
    entry.macro_index = 1;
    entry.macro_mode = 2;
    entry.assign_color = 0x00FF00;
    entry.shortcut_modifiers = 5;
    Choose(6, "select_macro");
    EXPECT_EQ(dialogs_->macro_start, (MacroChoice{1, 2, true, 0x00FF00}));
    Choose(6, "shortcut");
    EXPECT_EQ(dialogs_->shortcut_start, (ShortcutChoice{0, 0}));

    // The dialog is accepted, yet results with macro index 2, -1 or 3 are refused, and the profile
    // bytes stay identical.
    dialogs_->accept = true;
    for (const MacroChoice refused :
         {MacroChoice{2, 0, false, 0xFF}, MacroChoice{-1, 0, false, 0xFF},
          MacroChoice{3, 0, false, 0xFF}}) {
        dialogs_->macro_result = refused;
        const ProfileRecord before = Profile();
        Choose(6, "select_macro");
        EXPECT_TRUE(SameBytes(Profile(), before)) << refused.macro_index;
    }
}

// Three slots (17–19) holding gun action 121 keep the gun dialog shut for slot 5. Ten slots (1–10)
// holding action 22 keep the macro dialog shut for slot 11. Slot 2 is one of those ten, so
// choosing for it adds no eleventh macro, and its dialog opens.
TEST_F(ButtonPage, LimitsKeepTheDialogClosed) {
    for (int slot = 17; slot <= 19; ++slot)
        Profile().buttons[slot].action_id = 121;
    Choose(5, "select_gun");
    for (int slot = 1; slot <= 10; ++slot)
        Profile().buttons[slot].action_id = 22;
    Choose(11, "select_macro");
    EXPECT_TRUE(dialogs_->opened.empty());
    Choose(2, "select_macro");
    EXPECT_EQ(dialogs_->opened, std::vector<ButtonDialog>{ButtonDialog::kSelectMacro});
    // Neither limit asks the user anything; the dialog simply does not open.
    EXPECT_TRUE(context_.Script().asked.empty()) << "the limits are silent";
}

// Clicking the second option sets button_mode 1 and shows only the game layer. A device event
// reporting mode 0 (with the profile already at 0) brings back the office layer and its option.
// kMsgButtonRefresh re-reads captions changed outside the page.
TEST_F(ButtonPage, LayerOptionsDeviceEventsAndRefreshShowOneLayer) {
    auto* game = qobject_cast<COptionButton*>(Control("button_mode_option_2"));
    QTest::mouseClick(game, Qt::LeftButton);
    EXPECT_EQ(Profile().button_mode, 1);
    QWidget* area = area_;
    EXPECT_TRUE(Control("game_mode_left")->isVisibleTo(area));
    EXPECT_TRUE(Control("game_mode_right")->isVisibleTo(area));
    EXPECT_FALSE(Control("office_mode_left")->isVisibleTo(area));

    Profile().button_mode = 0; // the mouse switched layers itself
    page_->OnDeviceChange({DeviceEventKind::kButtonMode, 0, std::nullopt, true});
    EXPECT_TRUE(Control("office_mode_right")->isVisibleTo(area));
    EXPECT_TRUE(qobject_cast<COptionButton*>(Control("button_mode_option_1"))->IsSelected());
    EXPECT_FALSE(game->IsSelected());

    Profile().buttons[4].action_id = 44; // a library change elsewhere
    EXPECT_TRUE(page_->HandleMessage({kMsgButtonRefresh, 0, 0, {}}));
    EXPECT_EQ(Caption(4), "Show desktop");
}

// lit returns which of pictures 0–16 are visible, and picture 0 alone means no slot is hovered.
// Office slot 5 lights picture 6 (slot + 1), while game slots 31 and 16 light pictures 16 and 1
// (slot − 15). Before a game slot is hovered, layer 1 is shown so that its slot is displayed.
TEST_F(ButtonPage, HoveringASlotLightsItsButtonInTheDrawing) {
    QWidget* area = area_;
    auto lit = [&] {
        std::vector<int> shown;
        for (int n = 0; n <= 16; ++n)
            if (Control(QStringLiteral("control_button_pic_%1").arg(n))->isVisibleTo(area))
                shown.push_back(n);
        return shown;
    };
    EXPECT_EQ(lit(), std::vector<int>{0});
    for (const auto& [slot, picture] : {std::pair{5, 6}, std::pair{31, 16}, std::pair{16, 1}}) {
        if (slot >= 16)
            page_->ShowButtonMode(1);
        // The local, scene and global positions are all (5, 5); only the enter itself matters
        // here.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(Slot(slot), &enter);
        EXPECT_EQ(lit(), std::vector<int>{picture}) << slot;
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(Slot(slot), &leave);
        EXPECT_EQ(lit(), std::vector<int>{0}) << slot;
    }
}

// Runs twice: once with the window at the top of the screen, and once moved so that its bottom
// reaches 40 px past the screen's bottom. In both runs the menu must start at the slot's left
// edge; it opens directly under the slot, or ends at or above the slot's top near the bottom.
TEST_F(ButtonPage, TheMenuOpensUnderTheSlotOrAboveItNearTheScreensBottom) {
    PageHostWindow& window = context_.Window();
    window.show();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (const bool near_bottom : {false, true}) {
        window.move(0, near_bottom ? screen.bottom() - window.height() + 40 : 0);
        // Applies the move before the slot's global position is read.
        QCoreApplication::processEvents();
        QPushButton* slot = Slot(7);
        const QRect at(slot->mapToGlobal(QPoint(0, 0)), slot->size());
        QTest::mouseClick(slot, Qt::LeftButton);
        CMenuWnd* menu = CMenuWnd::Current();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(page_->MenuSlot(), 7);
        EXPECT_NE(menu->FindItem(QStringLiteral("select_gun")), nullptr);
        // Geometry is read only once the menu is shown, because its position is checked against
        // the slot rectangle taken before the click.
        ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); }));
        EXPECT_EQ(menu->x(), at.left());
        if (near_bottom)
            EXPECT_LE(menu->geometry().bottom(), at.top()) << "above the slot";
        else
            EXPECT_EQ(menu->y(), at.bottom() + 1) << "under the slot";
        CMenuWnd::CloseCurrent();
    }
}

// Action 22 shows "Macro: folder-name". When that text is too long, the button shows it cut with a
// trailing ellipsis (U+2026) and the tooltip carries the whole text. Slot 0's short caption leaves
// the tooltip empty.
TEST_F(ButtonPage, ALongCaptionIsElidedWithTheWholeTextAsTooltip) {
    ButtonEntry& entry = Profile().buttons[2];
    entry.action_id = 22;
    WriteName(entry.assigned_folder, u"A folder with a rather long name");
    WriteName(entry.assigned_name, u"and a macro name that is just as long");
    page_->RefreshButtonCaption(2);
    const QString whole =
        "Macro: A folder with a rather long name-and a macro name that is just as long";
    EXPECT_EQ(Caption(2), whole);
    EXPECT_EQ(Slot(2)->toolTip(), whole);
    EXPECT_TRUE(Slot(2)->text().endsWith(QChar(0x2026))) << Slot(2)->text().toStdString();
    page_->RefreshButtonCaption(0);
    EXPECT_TRUE(Slot(0)->toolTip().isEmpty());
}

} // namespace
} // namespace mousecfg::testing
