// The main window: start-up order and visibility, page tabs, menu commands,
// message routing, the firmware check.
#include "app/firmware_update.h"
#include "app_fixture.h"
#include "uikit/menu_wnd.h"
#include "uikit/window_base.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QStackedWidget>

namespace mousecfg::testing {
namespace {

using MainWndTest = AppFixture;

// Index of the first entry at or after `from` that starts with `prefix`.
QString Entry(const std::string& line) {
    // Converts a std::string entry to QString so one FindFrom template serves both the std::string
    // trace and a QStringList.
    return QString::fromStdString(line);
}
// QString entries pass through unchanged, so the same startsWith test covers the mouse calls.
QString Entry(const QString& line) {
    return line;
}
// Scans linearly from `from` to the end and returns the first index whose entry starts with
// `prefix`, or -1 when none does, including when `from` is already past the end.
template <class List> int FindFrom(const List& list, const QString& prefix, int from) {
    for (int i = from; i < static_cast<int>(list.size()); ++i)
        if (Entry(list[i]).startsWith(prefix))
            return i;
    return -1;
}
// Checks the prefixes as a subsequence: other entries may sit between them, but each must match
// after the previous match. Example: prefixes {"a","b"} against list {"b","a"} find "a" at 1, then
// search for "b" from 2 and fail.
template <class List> void ExpectInOrder(const List& list, const QStringList& prefixes) {
    int at = 0;
    for (const QString& prefix : prefixes) {
        const int found = FindFrom(list, prefix, at);
        // A failed ASSERT returns only from this helper, not from the calling test, so the test's
        // later checks still run.
        ASSERT_GE(found, 0) << "missing or out of order: " << prefix.toStdString();
        // Starting one past the match keeps two prefixes from matching the same entry.
        at = found + 1;
    }
}

TEST_F(MainWndTest, StartsInTheDocumentedOrderAndOpensTheMouse) {
    Start();
    std::vector<std::string> trace = trace_;
    // "m_iVer_H_" must match an entry between the context line and the device description; it
    // cannot match the later "m_iVer_H: 01, ..." line, whose character after the H is a colon, not
    // an underscore.
    ExpectInOrder(
        trace, {"init: pages have their context", "m_iVer_H_", "init: device description",
                "init: icon", "init: language", "init: controls", "init: tray icon", "init: pages",
                "init: stores and profiles", "init: worker thread", "init: device library bound",
                "m_iVer_H: 01, m_iVer_L: 02, iVer_H: 01, iVer_L: 02", "initwindow success"});
    // Selected, watched, opened; status read and written back; version asked.
    QStringList calls;
    // Copied into a QStringList so the calls are checked with the same in-order helper as the
    // trace.
    for (const QString& call : MouseCalls())
        calls << call;
    ExpectInOrder(calls, {"SET_VIDPID 3a7c 51e2", "OPEN_MONITOR", "OPEN_FEATURE", "OPEN_REPORT 1",
                          "SET 83", "GET 8b", "SET 03", "SET 80", "GET 80"});
    EXPECT_EQ(window_->windowTitle(), LangText("mouse_name_text"));
    EXPECT_EQ(window_->size(), QSize(800, 572));
    EXPECT_TRUE(QFile::exists(Path("Data/profile.bin"))); // the first profile is saved at once
    // Every page must have been reloaded at least once while the window started.
    for (RecordingPage* page : pages_)
        EXPECT_GE(page->reloads, 1);
}

// A page that builds when shown is left alone at start; the first choice of
// its tab, or the first call that needs it, builds it and loads it from the
// profile, which by then holds what the mouse changed meanwhile.
TEST_F(MainWndTest, APageThatBuildsWhenShownIsBuiltOnFirstUse) {
    // One pass per way of first use; resetting window_ at the end of each pass lets the next Start
    // build a fresh window.
    for (const char* first_use : {"tab", "menu command"}) {
        SCOPED_TRACE(first_use);
        // Set before Start so that this start leaves the Gun page unbuilt.
        late_pages_ = {PageId::Gun};
        CMainWnd& window = Start();
        RecordingPage& gun = Page(PageId::Gun);
        EXPECT_EQ(gun.inits, 0);
        EXPECT_EQ(Page(PageId::Macro).inits, 1);
        // A change made while the page is unbuilt must reach it neither as a change nor as a
        // reload.
        Control("stage 3");
        EXPECT_TRUE(gun.changes.empty());
        EXPECT_EQ(gun.reloads, 0);
        if (std::string(first_use) == "tab")
            window.SendNotify(window.FindControl("gun_btn"), NotifyType::SelectChanged, 1);
        else
            SendAppMessage(kMsgMenuCommand, 0, 0, "import_gun");
        // Either path builds the page exactly once and loads it once.
        EXPECT_EQ(gun.inits, 1);
        EXPECT_EQ(gun.reloads, 1);
        // Switching to another tab and back must not build it again.
        window.SendNotify(window.FindControl("key_btn"), NotifyType::SelectChanged, 1);
        window.SendNotify(window.FindControl("gun_btn"), NotifyType::SelectChanged, 1);
        EXPECT_EQ(gun.inits, 1) << "built once";
        window_.reset();
    }
}

TEST_F(MainWndTest, StartsVisibleOnlyWithTheMouseAndNoArguments) {
    struct Case {
        bool present;
        bool command_line_empty;
        bool visible;
    };
    // The window is visible only with the mouse present and an empty command line; the other three
    // combinations keep it hidden.
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false},
                         Case{false, false, false}}) {
        SCOPED_TRACE(::testing::Message()
                     << "present " << c.present << ", empty " << c.command_line_empty);
        Start({.present = c.present}).ShowAtStart(c.command_line_empty);
        EXPECT_EQ(window_->isVisible(), c.visible);
        // Whether the device is usable follows its presence in all four cases.
        EXPECT_EQ(window_->Device().usable(), c.present);
        // No question is asked at start in any case, not even without a mouse.
        EXPECT_TRUE(Asked().empty());
        window_.reset();
    }
}

TEST_F(MainWndTest, PageSelectorsShowTheirTabs) {
    CMainWnd& window = Start();
    // Both are stacked widgets whose current index each selector sets.
    auto* config = window.FindControl<QStackedWidget>("config_tab");
    auto* main = window.FindControl<QStackedWidget>("main_tab");
    ASSERT_TRUE(config && main);
    struct Case {
        const char* selector;
        int config_item;
        int main_item;
    };
    // "macro_btn" and "gun_btn" leave "main_tab" where it was.
    for (const Case c : {Case{"light_btn", 0, 2}, Case{"macro_btn", 1, 2}, Case{"key_btn", 0, 0},
                         Case{"gun_btn", 2, 0}, Case{"performance_btn", 0, 1}}) {
        SCOPED_TRACE(c.selector);
        window.SendNotify(window.FindControl(c.selector), NotifyType::SelectChanged, 1);
        EXPECT_EQ(config->currentIndex(), c.config_item);
        EXPECT_EQ(main->currentIndex(), c.main_item);
        // The page title takes the selector's own text.
        EXPECT_EQ(ControlText(window.FindControl("page_title_label")),
                  ControlText(window.FindControl(c.selector)));
    }
    // Each name in kPageNames must resolve to a control once the window has started.
    for (const char* page : kPageNames)
        EXPECT_NE(window.FindControl(page), nullptr) << page;
}

TEST_F(MainWndTest, MenuCommandsGoWhereTheirNamesSay) {
    // Started without the mouse, so that "Configuration" takes the no-device path below.
    CMainWnd& window = Start({.present = false});
    struct Case {
        const char* name;
        PageId page;
        const char* received;
    };
    // The upper-case "RENAME_MACRO" reaches the macro page as "rename_macro"; the other two names
    // arrive unchanged.
    for (const Case c : {Case{"RENAME_MACRO", PageId::Macro, "rename_macro"},
                         Case{"export_pw_gun_dir", PageId::Gun, "export_pw_gun_dir"},
                         Case{"dpi_up", PageId::Button, "dpi_up"}}) {
        SendAppMessage(kMsgMenuCommand, 0, 0, c.name);
        ASSERT_FALSE(Page(c.page).menu_commands.empty()) << c.name;
        EXPECT_EQ(Page(c.page).menu_commands.back(), c.received);
    }
    // "configuration" without a mouse: the no-device message instead.
    SendAppMessage(kMsgMenuCommand, 0, 0, "Configuration");
    // Exactly one question is asked, the no-connect text, and the window stays hidden.
    EXPECT_EQ(Asked(), std::vector<QString>{"no_connect_device_text"});
    EXPECT_FALSE(window.isVisible());
    SendAppMessage(kMsgMenuCommand, 0, 0, "Exit");
    // Exit ends the program and also hides the tray icon.
    EXPECT_TRUE(window.Ended());
    EXPECT_FALSE(window.Tray().IsVisible());
}

TEST_F(MainWndTest, MessagesReachThePagesAndTheSecondStartBringsTheWindow) {
    CMainWnd& window = Start();
    SendAppMessage(kMsgButtonRefresh);
    SendAppMessage(kMsgHookKey, 0x41, 1);
    SendAppMessage(kMsgHookMouse, 1, 0);
    // The button page gets only the refresh; the macro page gets both hook messages in the order
    // they were sent.
    EXPECT_EQ(Page(PageId::Button).messages, std::vector<unsigned>{kMsgButtonRefresh});
    EXPECT_EQ(Page(PageId::Macro).messages, (std::vector<unsigned>{kMsgHookKey, kMsgHookMouse}));
    // Start alone leaves the window hidden; only the second-instance message shows it.
    EXPECT_FALSE(window.isVisible());
    SendAppMessage(kMsgSecondInstance);
    EXPECT_TRUE(window.isVisible());
    // Its own close button and the window manager's close only hide it.
    window.SendNotify(window.FindControl("exit_btn"), NotifyType::Click);
    EXPECT_FALSE(window.isVisible());
    // A left button release on the tray icon shows the window again.
    SendAppMessage(kMsgTray, 0, kTrayLeftButtonUp);
    EXPECT_TRUE(window.isVisible());
    window.close();
    EXPECT_FALSE(window.isVisible());
    // Closing only hides: the program keeps running and nothing is asked.
    EXPECT_FALSE(window.Ended());
    EXPECT_TRUE(Asked().empty());
}

// The tray menu opens 50 pixels above the pointer and replaces the one open;
// the profile menu hangs from the lower-left corner of its button.
TEST_F(MainWndTest, MenusOpenWhereTheyBelong) {
    CMainWnd& window = Start();
    window.ShowAtStart(true);
    // A window at the origin and a pointer at (300, 300) give known coordinates; the ASSERT stops
    // the test if the pointer could not be placed.
    window.move(0, 0);
    QCursor::setPos(300, 300);
    ASSERT_EQ(QCursor::pos(), QPoint(300, 300));
    SendAppMessage(kMsgTray, 0, kTrayRightButtonUp);
    QPointer<CMenuWnd> first = CMenuWnd::Current();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->LayoutFile(), "traymenu.xml");
    // 300 - 50 = 250: same x as the pointer, 50 pixels higher.
    EXPECT_EQ(first->pos(), QPoint(300, 250));
    SendAppMessage(kMsgTray, 0, kTrayRightButtonUp);
    // Flushes deferred deletions, so the replaced menu is really destroyed and the QPointer reads
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    ASSERT_TRUE(CMenuWnd::Current());
    EXPECT_TRUE(CMenuWnd::Current()->isVisible());

    auto* button = window.FindControl("btn_menu_profile");
    ASSERT_NE(button, nullptr);
    window.SendNotify(button, NotifyType::Click);
    CMenuWnd* profile = CMenuWnd::Current();
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->LayoutFile(), "profilemenu.xml");
    // mapToGlobal of (0, height) is the button's lower-left corner in screen coordinates.
    EXPECT_EQ(profile->pos(), button->mapToGlobal(QPoint(0, button->height())));
    // Closed and flushed here so no menu outlives this test.
    CMenuWnd::CloseCurrent();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A stub updater that leaves a mark in the program folder.
void WriteUpdater(const QString& home) {
    // mkpath also succeeds when the folder already exists.
    QDir(home).mkpath("Update");
    QFile updater(home + "/Update/flashOnLine");
    ASSERT_TRUE(updater.open(QIODevice::WriteOnly));
    // The script creates updater-ran in the folder named by MOUSECFG_HOME, which lets the test see
    // that it ran.
    updater.write("#!/bin/sh\ntouch \"$MOUSECFG_HOME/updater-ran\"\n");
    updater.close();
    // Owner read, write and execute, so the file can be started as a program.
    updater.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ExeOwner);
}

TEST_F(MainWndTest, FirmwareCheckAsksOnAMismatchAndHandsOverToTheUpdater) {
    struct Case {
        const char* name;
        const char* firmware;
        bool check_on;
        int answer;
        bool updater_there;
        std::vector<QString> asked;
        bool ended;
    };
    // The program's version is 1.02, so "0102" matches and asks nothing; with the check off a
    // mismatch asks nothing either; only an accepted update with the updater present ends the
    // program.
    const std::vector<Case> cases = {
        {"match", "0102", true, 1, true, {}, false},
        {"check off", "0103", false, 1, true, {}, false},
        {"declined", "0103", true, 0, true, {kUpdateQuestionKey}, false},
        {"newer, accepted", "0201", true, 1, true, {kUpdateQuestionKey}, true},
        {"accepted, no updater",
         "0103",
         true,
         1,
         false,
         {kUpdateQuestionKey, kUpdaterFailedKey},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the Update folder and the marker keeps one case's updater or mark from
        // affecting the next.
        QDir(Path("Update")).removeRecursively();
        QFile::remove(Path("updater-ran"));
        if (c.updater_there)
            WriteUpdater(home_.path());
        Asked().clear();
        // One answer per case, for the single update question.
        dialogs_->answers = {c.answer};
        dialogs_->said.clear();
        Start({.firmware = c.firmware, .firmware_check = c.check_on});
        EXPECT_EQ(Asked(), c.asked);
        // The question names both versions and says "Update" on its button.
        if (!c.asked.empty()) {
            // Builds the device's text from the firmware string: "0103" gives '1' and "03", so
            // "1.03"; "0201" gives "2.01".
            const QString device = QStringLiteral("%1.%2").arg(c.firmware[1]).arg(c.firmware + 2);
            // The device's version comes first, then the program's "1.02".
            EXPECT_EQ(dialogs_->said.front().args, (QStringList{device, "1.02"}));
            EXPECT_EQ(dialogs_->said.front().confirm_key, "update_text");
        }
        EXPECT_EQ(window_->Ended(), c.ended);
        if (c.ended) {
            // The marker appears only once the script has run, so the test polls for it.
            EXPECT_TRUE(WaitFor([&] { return QFile::exists(Path("updater-ran")); }));
        }
        // After an accepted update, showing at start must leave the window hidden.
        window_->ShowAtStart(true);
        EXPECT_EQ(window_->isVisible(), !c.ended);
        window_.reset();
    }
}

TEST(FirmwareVersionText, HighDotLowOrUnknown) {
    struct Case {
        int high, low;
        const char* text;
    };
    // 1 and 2 give "1.02", the low part in two digits; 0x1A and 0x0B give "1A.0B" in upper-case
    // hex; -1 and -1, and a low of 256, give "?".
    for (const Case c :
         {Case{1, 2, "1.02"}, Case{0x1A, 0x0B, "1A.0B"}, Case{-1, -1, "?"}, Case{1, 256, "?"}}) {
        EXPECT_EQ(FirmwareVersionText(c.high, c.low), c.text) << c.high << " " << c.low;
    }
}

} // namespace
} // namespace mousecfg::testing
