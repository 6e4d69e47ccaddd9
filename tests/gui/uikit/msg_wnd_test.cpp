// The message box: its results, a skin without "cancel_btn", and the guard
// that keeps a single no-device box on screen.

#include "support/kit_fixture.h"
#include "uikit/msg_wnd.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace mousecfg {
namespace {

// The message box on screen showing the text of `message_key`, if any.
CMsgWnd* OpenBox(const QString& message_key) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<CMsgWnd*>(w);
        if (box && box->isVisible() &&
            ControlText(box->FindControl(QStringLiteral("label_string"))) == LangText(message_key))
            return box;
    }
    return nullptr;
}

// Clicks `button` of the box for `message_key` once it is up.
void ClickWhenUp(const QString& message_key, const QString& button,
                 std::function<void(CMsgWnd*)> also = {}) {
    QTimer::singleShot(0, [message_key, button, also] {
        ASSERT_TRUE(testing::WaitFor([&] { return OpenBox(message_key) != nullptr; }));
        CMsgWnd* box = OpenBox(message_key);
        if (also)
            also(box);
        QWidget* control = box->FindControl(button);
        ASSERT_NE(control, nullptr) << button.toStdString();
        QTest::mouseClick(control, Qt::LeftButton);
    });
}

TEST(MsgWnd, ButtonsGiveTheirResultsWithOrWithoutCancel) {
    struct Case {
        const char* skins; // extra skin folder, or empty for the shipped msg.ui
        const char* button;
        int result;
    };
    const Case cases[] = {
        {"", "ok_btn", 1},
        {"", "cancel_btn", 0},
        {"", "exit_btn", 0},
        {"skin_nocancel", "ok_btn", 1},
        {"skin_nocancel", "exit_btn", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.skins) + " " + c.button);
        testing::UseTestSkins(
            *c.skins ? QStringLiteral(MOUSECFG_TEST_DATA "/") + QLatin1String(c.skins) : QString());
        QString title, message;
        bool has_cancel = false;
        ClickWhenUp(QStringLiteral("save_failed_text"), QLatin1String(c.button), [&](CMsgWnd* box) {
            title = ControlText(box->FindControl(QStringLiteral("label_title")));
            message = ControlText(box->FindControl(QStringLiteral("label_string")));
            has_cancel = box->FindControl(QStringLiteral("cancel_btn")) != nullptr;
        });
        EXPECT_EQ(CMsgWnd::MessageBox(nullptr, QStringLiteral("warning_title_text"),
                                      QStringLiteral("save_failed_text")),
                  c.result);
        EXPECT_EQ(title, QStringLiteral("Warning"));
        EXPECT_EQ(message, QStringLiteral("Your settings could not be saved to disk."));
        EXPECT_EQ(has_cancel, *c.skins == '\0');
    }
    testing::UseTestSkins();
}

TEST(MsgWnd, OnlyOneNoDeviceBoxAtATime) {
    testing::UseTestSkins();
    int second = 99, other = 99;
    QTimer::singleShot(0, [&] {
        const QString no_device = QLatin1String(kNoDeviceMessageKey);
        ASSERT_TRUE(testing::WaitFor([&] { return OpenBox(no_device) != nullptr; }));
        EXPECT_TRUE(CMsgWnd::NoDeviceMessageOpen());
        second = CMsgWnd::MessageBox(nullptr, QLatin1String(kWarningTitleKey),
                                     QLatin1String(kNoDeviceMessageKey));
        // Other questions are not held back by the guard.
        ClickWhenUp(QStringLiteral("update_fw_text"), QStringLiteral("ok_btn"));
        CMsgWnd* first = OpenBox(no_device);
        other = CMsgWnd::MessageBox(nullptr, QLatin1String(kWarningTitleKey),
                                    QStringLiteral("update_fw_text"));
        QTest::mouseClick(first->FindControl(QStringLiteral("ok_btn")), Qt::LeftButton);
    });
    EXPECT_EQ(CMsgWnd::MessageBox(nullptr, QLatin1String(kWarningTitleKey),
                                  QLatin1String(kNoDeviceMessageKey)),
              1);
    EXPECT_EQ(second, CMsgWnd::kRefused);
    EXPECT_EQ(other, 1);
    EXPECT_FALSE(CMsgWnd::NoDeviceMessageOpen());
    // Once closed, the next request shows a box again.
    ClickWhenUp(QLatin1String(kNoDeviceMessageKey), QStringLiteral("cancel_btn"));
    EXPECT_EQ(CMsgWnd::MessageBox(nullptr, QLatin1String(kWarningTitleKey),
                                  QLatin1String(kNoDeviceMessageKey)),
              0);
}

// A message names its thing and labels OK with its verb; the keyboard
// answers it, with Cancel the default where OK would destroy something.
TEST(MsgWnd, NamesTheThingAndAnswersTheKeyboard) {
    testing::UseTestSkins();
    struct Case {
        const char* what;
        bool cancel_is_default;
        QList<Qt::Key> keys;
        int result;
    };
    const Case cases[] = {
        {"Enter on OK", false, {Qt::Key_Return}, 1},
        {"Enter on Cancel", true, {Qt::Key_Enter}, 0},
        {"Tab to OK, Enter", true, {Qt::Key_Tab, Qt::Key_Return}, 1},
        {"Tab to Cancel, Enter", false, {Qt::Key_Backtab, Qt::Key_Return}, 0},
        {"Escape", false, {Qt::Key_Escape}, 0},
    };
    const QString key = QStringLiteral("delete_profile_text");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageText question{QLatin1String(kWarningTitleKey), key, {QStringLiteral("50%2 off")}};
        question.confirm_key = QStringLiteral("delete_text");
        question.cancel_is_default = c.cancel_is_default;
        QString shown, focused, ok_text;
        QTimer::singleShot(0, [&] {
            CMsgWnd* box = testing::ShownMessageBox();
            ASSERT_NE(box, nullptr);
            shown = ControlText(box->FindControl(QStringLiteral("label_string")));
            ok_text = ControlText(box->FindControl(QStringLiteral("ok_btn")));
            focused = box->focusWidget() ? box->focusWidget()->objectName() : QString();
            for (Qt::Key k : c.keys)
                QTest::keyClick(box->focusWidget(), k);
        });
        EXPECT_EQ(CMsgWnd::MessageBox(nullptr, question), c.result);
        // One pass: the argument's own "%2" is not a place for another.
        EXPECT_EQ(shown, QStringLiteral("Delete the profile “50%2 off”? This cannot be undone."));
        EXPECT_EQ(ok_text, QStringLiteral("Delete"));
        EXPECT_EQ(focused, c.cancel_is_default ? "cancel_btn" : "ok_btn");
    }
}

// Messages one after the other to the same owner, the first to a box prepared
// ahead, each look as if the box were built for them alone: the confirming
// verb, Cancel, the default button, the focus and the button the pointer was
// on from one never carry over to the next, and a box built under another
// language is not shown again.
TEST(MsgWnd, EachMessageToAnOwnerLooksAsIfItWereTheFirst) {
    testing::UseTestSkins();
    QWidget owner;
    auto* owners_content = new QWidget(&owner);
    owner.show();
    int prepared = 0;
    while (CMsgWnd::PrepareStep(&owner) && ++prepared < 10) {
    }
    EXPECT_LT(prepared, 10) << "preparing comes to an end";
    // A window of its own for the content would take the pointer from under
    // whatever the user points at (and close the tooltip there).
    EXPECT_EQ(owners_content->internalWinId(), 0u) << "the owner's content stays in its window";
    struct Step {
        const char* what;
        const char* language; // MOUSECFG_LANG for this step
        MessageText message;
        bool inform_only;
        Qt::Key key; // Qt::Key_unknown: the pointer clicks OK
        int result;  // of a question
        const char* ok_text;
        const char* cancel_text; // empty: no Cancel shown
        const char* focused;
    };
    MessageText destroy{QLatin1String(kWarningTitleKey),
                        QStringLiteral("delete_profile_text"),
                        {QStringLiteral("P")}};
    destroy.confirm_key = QStringLiteral("delete_text");
    destroy.cancel_is_default = true;
    const MessageText plain{QLatin1String(kWarningTitleKey), QStringLiteral("save_failed_text")};
    const Step steps[] = {
        {"a question that destroys", "", destroy, false, Qt::Key_Return, 0, "Delete", "Cancel",
         "cancel_btn"},
        {"a plain question", "", plain, false, Qt::Key_unknown, 1, "OK", "Cancel", "ok_btn"},
        {"a message told", "", plain, true, Qt::Key_Return, 1, "OK", "", "ok_btn"},
        {"a question again", "", plain, false, Qt::Key_Escape, 0, "OK", "Cancel", "ok_btn"},
        {"in another language", "de", destroy, false, Qt::Key_Escape, 0, "Löschen", "Abbrechen",
         "cancel_btn"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        qputenv("MOUSECFG_LANG", step.language);
        if (*step.language) {
            ASSERT_TRUE(LoadLanguage(QStringLiteral(MOUSECFG_SOURCE_DIR "/Language")).ok());
        }
        QString ok_text, cancel_text, focused, pointed_at;
        QTimer::singleShot(0, [&] {
            CMsgWnd* box = testing::ShownMessageBox();
            ASSERT_NE(box, nullptr);
            ok_text = ControlText(box->FindControl(QStringLiteral("ok_btn")));
            QWidget* cancel = box->FindControl(QStringLiteral("cancel_btn"));
            cancel_text = cancel && cancel->isVisible() ? ControlText(cancel) : QString();
            focused = box->focusWidget() ? box->focusWidget()->objectName() : QString();
            for (QWidget* w : box->findChildren<QWidget*>())
                if (w->testAttribute(Qt::WA_UnderMouse))
                    pointed_at += w->objectName() + u' ';
            if (step.key != Qt::Key_unknown) {
                QTest::keyClick(box->focusWidget(), step.key);
                return;
            }
            QWidget* ok = box->FindControl(QStringLiteral("ok_btn"));
            ok->setAttribute(Qt::WA_UnderMouse); // as the desktop's pointer entering it does
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        if (step.inform_only)
            CMsgWnd::Inform(&owner, step.message);
        else
            EXPECT_EQ(CMsgWnd::MessageBox(&owner, step.message), step.result);
        EXPECT_EQ(ok_text, QString::fromUtf8(step.ok_text));
        EXPECT_EQ(cancel_text, QString::fromUtf8(step.cancel_text));
        EXPECT_EQ(focused, QLatin1String(step.focused));
        EXPECT_EQ(pointed_at.toStdString(), "") << "the pointer is on none of them";
    }
    testing::UseTestSkins();
}

// An owner that goes while its boxes are up (its kept one and one of a second
// question asked meanwhile) takes them along: both questions end unconfirmed.
TEST(MsgWnd, AnOwnerGoingEndsItsQuestions) {
    testing::UseTestSkins();
    const MessageText question{QLatin1String(kWarningTitleKey), QStringLiteral("save_failed_text")};
    auto* owner = new QWidget;
    int second = 99;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] { delete owner; });
        second = CMsgWnd::MessageBox(owner, question);
    });
    EXPECT_EQ(CMsgWnd::MessageBox(owner, question), 0);
    EXPECT_EQ(second, 0);
}

} // namespace
} // namespace mousecfg
