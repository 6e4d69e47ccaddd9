// Menus from layout files: parsing, texts, choosing an item (1027 with its
// name to the receiver) and the one-menu-at-a-time rule.

#include "support/kit_fixture.h"
#include "uikit/menu_wnd.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace mousecfg {
namespace {

TEST(MenuLayout, BrokenLayoutsAreRefusedNamingFileAndLine) {
    struct Case {
        const char* file;
        const char* says;
    };
    // As with language files, each "says" text only has to be a substring of the error.
    const Case cases[] = {
        {"duplicate.xml", "line 4: duplicate item name \"exit\""},
        {"nameless.xml", "line 2: <Item> without a name"},
        {"unknown.xml", "unknown element <Entry>"},
        {"unclosed.xml", "unclosed.xml line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto parsed =
            ParseMenuLayout(QStringLiteral(MOUSECFG_TEST_DATA "/menu/") + QLatin1String(c.file));
        ASSERT_FALSE(parsed.ok());
        EXPECT_NE(parsed.error().find(c.says), std::string::npos) << parsed.error();
    }
}

// SetUp loads the test skins and English texts. TearDown closes any open menu and runs pending
// deferred deletions, so no menu from one test is still alive in the next.
class MenuTest : public ::testing::Test {
  protected:
    void SetUp() override { testing::UseTestSkins(); }
    void TearDown() override {
        CMenuWnd::CloseCurrent();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Failure is only an EXPECT here, so callers must still assert on the returned pointer, which
    // is null when opening failed.
    CMenuWnd* Open(const char* layout) {
        auto menu = CMenuWnd::Open(QLatin1String(layout), &sink, QPoint(100, 100));
        EXPECT_TRUE(menu.ok()) << (menu.ok() ? "" : menu.error());
        return menu.ok() ? *menu : nullptr;
    }
    testing::MessageSink sink;
};

TEST_F(MenuTest, TrayMenuShowsItsItemsAndAClickPostsTheItemName) {
    // Held as a QPointer because choosing an item may delete the menu; the last check accepts
    // either a null pointer or a hidden menu.
    QPointer<CMenuWnd> menu = Open("traymenu.xml");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->TopLevelItemCount(), 3); // with the profiles' sub-menu
    // Items added by code show their text as it is and sit in their sub-menu.
    QAction* added = menu->AddItem(QStringLiteral("tray_profiles"),
                                   QStringLiteral("tray_profile_0"), QStringLiteral("R&D"));
    ASSERT_NE(added, nullptr);
    // The doubled ampersand makes Qt show "R&D" literally instead of underlining "D" as a
    // shortcut.
    EXPECT_EQ(added->text(), QStringLiteral("R&&D"));
    EXPECT_EQ(menu->FindItem(QStringLiteral("tray_profiles"))->menu()->actions(),
              QList<QAction*>{added});
    // A parent name that no item has gives null, not a new top-level item.
    EXPECT_EQ(menu->AddItem(QStringLiteral("no_such_menu"), QStringLiteral("x"), QString()),
              nullptr);
    QAction* exit = menu->FindItem(QStringLiteral("exit"));
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->text(), QStringLiteral("Exit"));
    EXPECT_EQ(menu->FindItem(QStringLiteral("configuration"))->text(),
              QStringLiteral("Open settings"));
    // Wait for the menu to be exposed so the click below lands on a window that is really on
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));

    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(exit).center());
    // The item name is posted, not sent, so the event loop must turn before the sink sees it.
    ASSERT_TRUE(testing::WaitFor([&] { return !sink.messages.isEmpty(); }));
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_EQ(sink.messages[0].msg, unsigned(kMsgMenuCommand));
    EXPECT_EQ(sink.messages[0].text, QStringLiteral("exit"));
    EXPECT_TRUE(menu.isNull() || !menu->isVisible()) << "a chosen menu closes";
}

TEST_F(MenuTest, ItemsInsideSubMenusPostTheirOwnNames) {
    CMenuWnd* menu = Open("buttonmenu.xml");
    ASSERT_NE(menu, nullptr);
    QAction* sniper = menu->FindItem(QStringLiteral("juji_3"));
    ASSERT_NE(sniper, nullptr);
    EXPECT_EQ(sniper->text(), QStringLiteral("Sniper DPI 400"));
    // Triggering the action directly skips mouse handling but must still post the item's own name.
    sniper->trigger();
    ASSERT_TRUE(testing::WaitFor([&] { return !sink.messages.isEmpty(); }));
    EXPECT_EQ(sink.messages[0].text, QStringLiteral("juji_3"));
    EXPECT_EQ(menu->FindItem(QStringLiteral("group_macro"))->text(),
              QStringLiteral("Macro && recoil"))
        << "the ampersand is shown, not taken as a shortcut mark";
    // Opening a group is not a command.
    EXPECT_EQ(sink.messages.size(), 1);
}

TEST_F(MenuTest, OpeningASecondMenuClosesTheFirst) {
    QPointer<CMenuWnd> first = Open("profilemenu.xml");
    ASSERT_TRUE(first && first->isVisible());
    QPointer<CMenuWnd> second = Open("traymenu.xml");
    ASSERT_TRUE(second);
    EXPECT_EQ(CMenuWnd::Current(), second.data());
    // The first menu is removed by deferred deletion, so the QPointer becomes null only after
    // these events run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second->isVisible());
    // Right-clicking the tray twice: still exactly one menu.
    QPointer<CMenuWnd> third = Open("traymenu.xml");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    // Counts every visible menu among the top-level widgets, so a leftover second menu would show
    // up here.
    int open = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<CMenuWnd*>(w) && w->isVisible())
            ++open;
    EXPECT_EQ(open, 1);
}

TEST_F(MenuTest, MissingLayoutIsAnError) {
    // Called directly instead of through Open so the failed result can be inspected without an
    // EXPECT firing.
    auto menu = CMenuWnd::Open(QStringLiteral("nomenu.xml"), &sink, QPoint());
    ASSERT_FALSE(menu.ok());
    EXPECT_NE(menu.error().find("nomenu.xml"), std::string::npos);
}

} // namespace
} // namespace mousecfg
