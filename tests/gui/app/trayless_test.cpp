// The main window on a desktop without a system tray: nothing may leave the
// program hidden and unreachable. A start that would be hidden shows the
// window, closing ends the program, a removed mouse leaves the window up,
// the caption's menu offers Exit; with a tray all of this stays as it was.

#include "app/trayless.h"
#include "app_fixture.h"
#include "uikit/menu_wnd.h"

#include <QContextMenuEvent>
#include <QTest>

namespace mousecfg::testing {
namespace {

class TraylessTest : public AppFixture {
  protected:
    void TearDown() override {
        qputenv("MOUSECFG_TRAY", "on");
        AppFixture::TearDown();
    }
};

TEST_F(TraylessTest, NothingLeavesTheProgramHiddenWithoutATray) {
    struct Case {
        const char* tray;
        bool shown_at_hidden_start;
        bool close_ends;
        bool visible_after_removal;
    };
    for (const Case c : {Case{"off", true, true, true}, Case{"on", false, false, false}}) {
        SCOPED_TRACE(c.tray);
        qputenv("MOUSECFG_TRAY", c.tray);
        CMainWnd& window = Start();
        window.ShowAtStart(false); // started with an argument
        EXPECT_EQ(window.isVisible(), c.shown_at_hidden_start);
        window.show();
        SendAppMessage(kMsgDevicePresence, 0, 0); // the mouse is unplugged
        EXPECT_EQ(window.isVisible(), c.visible_after_removal);
        window.show();
        window.SendNotify(window.FindControl("exit_btn"), NotifyType::Click);
        EXPECT_EQ(window.Ended(), c.close_ends);
        EXPECT_EQ(window.isVisible(), false);
        window_.reset();
    }
}

TEST_F(TraylessTest, TheWindowManagersCloseEndsItAndASecondStartShowsIt) {
    qputenv("MOUSECFG_TRAY", "off");
    CMainWnd& window = Start({.present = false});
    window.ShowAtStart(true);
    ASSERT_TRUE(window.isVisible());
    window.showMinimized();
    SendAppMessage(kMsgSecondInstance); // no mouse, but the window is all there is
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    EXPECT_EQ(Asked(), std::vector<QString>{"no_connect_device_text"});
    window.close();
    EXPECT_TRUE(window.Ended());
}

TEST_F(TraylessTest, TheCaptionMenuOffersExitOnlyWithoutATray) {
    for (const char* tray : {"on", "off"}) {
        SCOPED_TRACE(tray);
        const bool trayless = QByteArray(tray) == "off";
        qputenv("MOUSECFG_TRAY", tray);
        CMainWnd& window = Start();
        window.ShowAtStart(true);
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // From the keyboard ...
        QTest::keyClick(&window, Qt::Key_Space, Qt::AltModifier);
        ASSERT_EQ(CMenuWnd::Current() != nullptr, trayless);
        CMenuWnd::CloseCurrent();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // ... and with a right click on the title bar.
        QWidget* caption = window.FindControl("caption");
        ASSERT_NE(caption, nullptr);
        QContextMenuEvent right_click(QContextMenuEvent::Mouse, QPoint(300, 20),
                                      caption->mapToGlobal(QPoint(300, 20)));
        QCoreApplication::sendEvent(caption, &right_click);
        ASSERT_EQ(CMenuWnd::Current() != nullptr, trayless);
        if (trayless) {
            EXPECT_EQ(CMenuWnd::Current()->LayoutFile(), kCaptionMenuLayout);
            EXPECT_EQ(CMenuWnd::Current()->TopLevelItemCount(), 1);
            CMenuWnd::Current()->FindItem("exit")->trigger();
            QCoreApplication::sendPostedEvents();
            EXPECT_TRUE(window.Ended());
        }
        CMenuWnd::CloseCurrent();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window_.reset();
    }
}

} // namespace
} // namespace mousecfg::testing
