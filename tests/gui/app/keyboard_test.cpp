// The main window from the keyboard: where the focus starts, the Tab order
// around the pages' own controls, the page list's arrow keys and mnemonics,
// Enter in the name box.
#include "app/profile_bar.h"
#include "app_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace mousecfg::testing {
namespace {

using KeyboardTest = AppFixture;

QString FocusName(const QWidget& window) {
    return window.focusWidget() ? window.focusWidget()->objectName() : QStringLiteral("(none)");
}

TEST_F(KeyboardTest, FocusStartsOnThePageListAndTabWalksAroundThePage) {
    CMainWnd& window = Start();
    window.ShowAtStart(true);
    EXPECT_EQ(FocusName(window), "key_btn");
    EXPECT_EQ(ControlText(window.FindControl("page_title_label")), "Buttons");

    // Controls a page makes after start come between the page list and Apply,
    // in the page's own order.
    QWidget* page = window.FindControl("ButtonPage");
    auto* field = new QLineEdit(page);
    auto* button = new QPushButton(page);
    field->setObjectName("page_field");
    button->setObjectName("page_button");
    field->show();
    button->show();
    window.SendNotify(window.FindControl("key_btn"), NotifyType::SelectChanged, 1);

    QStringList walked;
    for (int i = 0; i < 15; ++i) {
        QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
        walked << FocusName(window);
    }
    EXPECT_EQ(walked, (QStringList{"page_field", "page_button", "btn_apply", "logo_btn", "skin_btn",
                                   "setting_btn", "min_btn", "exit_btn", "profile_combo",
                                   "edit_profile_name", "btn_add_profile", "btn_delete_profile",
                                   "btn_reset_profile", "btn_menu_profile", "key_btn"}));
    QTest::keyClick(window.focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(FocusName(window), "btn_menu_profile");
}

TEST_F(KeyboardTest, ArrowsAndMnemonicsChooseThePage) {
    CMainWnd& window = Start();
    window.ShowAtStart(true);
    auto* config = window.FindControl<QStackedWidget>("config_tab");
    auto* main = window.FindControl<QStackedWidget>("main_tab");
    QTest::keyClick(window.FindControl("key_btn"), Qt::Key_Down);
    EXPECT_EQ(FocusName(window), "performance_btn");
    EXPECT_EQ(main->currentIndex(), 1);
    QTest::keyClick(window.focusWidget(), Qt::Key_End);
    EXPECT_EQ(FocusName(window), "gun_btn");
    EXPECT_EQ(config->currentIndex(), 2);
    // The title shows the page's name without its shortcut mark.
    EXPECT_EQ(ControlText(window.FindControl("page_title_label")), "Recoil patterns");
    EXPECT_EQ(window.FindControl<QPushButton>("light_btn")->shortcut(),
              QKeySequence(Qt::ALT | Qt::Key_L));
    EXPECT_EQ(window.FindControl<QPushButton>("btn_apply")->shortcut(),
              QKeySequence(Qt::ALT | Qt::Key_A));
}

TEST_F(KeyboardTest, EnterInTheNameBoxRenamesTheProfile) {
    CMainWnd& window = Start();
    window.ShowAtStart(true);
    auto* edit = window.FindControl<QLineEdit>("edit_profile_name");
    auto* combo = window.FindControl<QComboBox>("profile_combo");
    edit->setFocus();
    edit->setText("Office");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(combo->currentText(), "Office");
    EXPECT_EQ(edit->text(), "Office");
    EXPECT_TRUE(Asked().empty());
}

} // namespace
} // namespace mousecfg::testing
