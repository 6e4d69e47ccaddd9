// The tray tells the mouse's state and the current profile, and its menu
// switches profiles.
#include "app_fixture.h"
#include "uikit/menu_wnd.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

namespace mousecfg::testing {
namespace {

using TrayTest = AppFixture;

// The tooltip has three lines: the title, the mouse's state, and "Profile: " with the current
// profile's name. Each event below changes exactly one of the last two lines.
TEST_F(TrayTest, TipAndIconTellTheMouseAndTheProfile) {
    CMainWnd& window = Start({.present = false});
    EXPECT_EQ(window.Tray().Tooltip(),
              "Gaming Mouse Settings\nNo mouse connected\nProfile: Profile1");
    // cacheKey identifies the icon's image data. After the unplug the key equals this one again,
    // so removing the mouse brings back the same absent icon rather than a new image that only
    // looks alike.
    const qint64 absent_icon = window.Tray().Icon().cacheKey();
    Control("plug");
    ASSERT_TRUE(window.Device().usable());
    EXPECT_EQ(window.Tray().Tooltip(), "Gaming Mouse Settings\nMouse connected\nProfile: Profile1");
    EXPECT_NE(window.Tray().Icon().cacheKey(), absent_icon);
    // Renaming through the profile name field and pressing Return is enough to refresh the
    // tooltip's profile line, with the mouse still plugged in.
    auto* edit = window.FindControl<QLineEdit>("edit_profile_name");
    edit->setText("Work");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(window.Tray().Tooltip(), "Gaming Mouse Settings\nMouse connected\nProfile: Work");
    Control("unplug");
    EXPECT_EQ(window.Tray().Tooltip(), "Gaming Mouse Settings\nNo mouse connected\nProfile: Work");
    EXPECT_EQ(window.Tray().Icon().cacheKey(), absent_icon);
}

TEST_F(TrayTest, TheMenuListsTheProfilesAndASwitchIsSentToTheMouse) {
    // One pass with the mouse and one without: the profile switch from the menu must happen either
    // way, but only the pass with the mouse sends anything to the device.
    for (const bool present : {true, false}) {
        SCOPED_TRACE(present ? "with the mouse" : "without");
        // Removing the stored profiles makes each pass start from the single default profile, so
        // the added profile has index 1.
        QFile::remove(Path("Data/profile.bin"));
        CMainWnd& window = Start({.present = present});
        window.SendNotify(window.FindControl("btn_add_profile"), NotifyType::Click);
        ASSERT_EQ(window.CurrentProfileIndex(), 1);

        // A right-button-up tray message opens the tray's menu, which CMenuWnd::Current then
        // returns.
        SendAppMessage(kMsgTray, 0, kTrayRightButtonUp);
        CMenuWnd* menu = CMenuWnd::Current();
        ASSERT_NE(menu, nullptr);
        QAction* first = menu->FindItem("tray_profile_0");
        QAction* second = menu->FindItem("tray_profile_1");
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->text(), "Profile1");
        EXPECT_FALSE(first->isChecked());
        EXPECT_TRUE(second->isChecked());
        first->trigger();
        // Triggering only queues the command; closing the menu and turning the event loop delivers
        // it to the window.
        CMenuWnd::CloseCurrent();
        QCoreApplication::processEvents(); // the menu command arrives

        EXPECT_EQ(window.CurrentProfileIndex(), 0);
        EXPECT_EQ(window.Tray().Tooltip().section('\n', 2), "Profile: Profile1");
        // Right after the switch, a download is running only when a mouse is present. Waiting for
        // it to end lets the device calls be counted in full.
        EXPECT_EQ(window.DownloadRunning(), present);
        ASSERT_TRUE(WaitFor([&] { return !window.DownloadRunning(); }, 20000));
        EXPECT_EQ(CountCalls("SET 08aaccee"), present ? 1 : 0);
        // The window is dropped so that the next pass's Start builds a fresh one over the removed
        // profile file.
        window_.reset();
    }
}

} // namespace
} // namespace mousecfg::testing
