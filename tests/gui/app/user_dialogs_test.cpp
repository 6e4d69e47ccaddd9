// The desktop's answers: a message the user only acknowledges comes without
// a Cancel button; a question keeps it.
#include "pagekit/user_dialogs.h"
#include "support/kit_fixture.h"
#include "uikit/msg_wnd.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace mousecfg {
namespace {

// Once a message box is up: whether its "cancel_btn" shows; then OK.
void AnswerWhenUp(bool& cancel_shown) {
    QTimer::singleShot(0, [&cancel_shown] {
        CMsgWnd* box = testing::ShownMessageBox();
        ASSERT_NE(box, nullptr);
        cancel_shown = !box->FindControl("cancel_btn")->isHidden();
        QTest::mouseClick(box->FindControl("ok_btn"), Qt::LeftButton);
    });
}

TEST(DesktopDialogs, AMessageHasOnlyOkAQuestionAlsoCancel) {
    SetSkinFolders({QStringLiteral(MOUSECFG_SOURCE_DIR "/res")});
    ASSERT_TRUE(LoadLanguage(QStringLiteral(MOUSECFG_SOURCE_DIR "/Language")));
    DesktopDialogs dialogs;
    bool cancel_shown = true;
    AnswerWhenUp(cancel_shown);
    dialogs.Tell(nullptr, QLatin1String(kWarningTitleKey), QStringLiteral("save_failed_text"));
    EXPECT_FALSE(cancel_shown);
    AnswerWhenUp(cancel_shown);
    EXPECT_EQ(dialogs.Ask(nullptr, QLatin1String(kWarningTitleKey),
                          QStringLiteral("delete_profile_text"), false),
              1);
    EXPECT_TRUE(cancel_shown);
}

// The desktop's file dialogs: the filter as one "Profile Data (*.pbin *.PBIN)"
// entry, the starting folder, an existing file to open, .pbin added on save.
TEST(DesktopDialogs, FileDialogsOfferTheFilterFromTheFolder) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const FileFilter filter{"Profile Data", "*.pbin;*.PBIN", "pbin"};
    struct Seen {
        QStringList filters;
        QString folder;
        QString suffix;
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
    };
    const auto inspectWhenUp = [](Seen& seen) {
        testing::WhenShown<QFileDialog>([&seen](QFileDialog& dialog) {
            seen = {dialog.nameFilters(), dialog.directory().absolutePath(), dialog.defaultSuffix(),
                    dialog.fileMode()};
            dialog.reject();
        });
    };
    DesktopDialogs dialogs;
    Seen open;
    inspectWhenUp(open);
    EXPECT_TRUE(dialogs.OpenFileName(nullptr, filter, folder.path()).isEmpty());
    EXPECT_EQ(open.filters, QStringList{"Profile Data (*.pbin *.PBIN)"});
    EXPECT_EQ(open.folder, QDir(folder.path()).absolutePath());
    EXPECT_EQ(open.mode, QFileDialog::ExistingFile);
    Seen save;
    inspectWhenUp(save);
    EXPECT_TRUE(dialogs.SaveFileName(nullptr, filter, folder.path()).isEmpty());
    EXPECT_EQ(save.filters, open.filters);
    EXPECT_EQ(save.folder, open.folder);
    EXPECT_EQ(save.suffix, "pbin");

    // A dialog over a window goes once the event loop turns: none is left
    // behind to hold its memory.
    QWidget owner;
    Seen owned;
    inspectWhenUp(owned);
    EXPECT_TRUE(dialogs.OpenFileName(&owner, filter, folder.path()).isEmpty());
    EXPECT_EQ(owned.folder, open.folder);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(owner.findChildren<QFileDialog*>().isEmpty());

    // The window a dialog belongs to may go while the dialog is up: no file,
    // and nothing of the dialog is touched after it went with it.
    auto* going = new QWidget;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(
            testing::WaitFor([&] { return !going->findChildren<QFileDialog*>().isEmpty(); }));
        delete going;
    });
    EXPECT_TRUE(dialogs.OpenFileName(going, filter, folder.path()).isEmpty());
}

// Opening a file dialog takes several turns of the event loop (the first of
// a run makes the dialog's pictures one per turn): a window that goes in any
// of them gives no file, and nothing of it or its dialog is touched after.
// Run on its own, the case meets the first opening of its process.
TEST(DesktopDialogs, NoFileWhenTheOwnerGoesBeforeTheDialogShows) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const FileFilter filter{"Profile Data", "*.pbin;*.PBIN", "pbin"};
    DesktopDialogs dialogs;
    for (int turns = 0; turns < 3; ++turns) {
        auto* going = new QWidget;
        std::function<void(int)> later = [&](int left) {
            QTimer::singleShot(0, [&, left] { left == 0 ? delete going : later(left - 1); });
        };
        later(turns);
        EXPECT_TRUE(dialogs.OpenFileName(going, filter, folder.path()).isEmpty()) << turns;
        EXPECT_TRUE(testing::VisibleWindow<QFileDialog>() == nullptr);
    }
}

} // namespace
} // namespace mousecfg
