#pragma once
// What the program asks the user and tells them: confirmations and messages
// (the message box) and file names (open and save dialogs). Behind one small
// interface so tests can script the answers.

#include "uikit/msg_wnd.h"

#include <QSize>
#include <QString>

class QWidget;

namespace mousecfg {

// One file type for the file dialogs: "Profile Data" with "*.pbin;*.PBIN".
struct FileFilter {
    QString description;
    QString patterns;       // ';'-separated
    QString default_suffix; // for saving; without the dot
};

class UserDialogs {
  public:
    virtual ~UserDialogs() = default;

    // A confirmation: 1 when the user chose OK. With `cover` the owner's
    // covering layer is shown while it is open.
    virtual int Ask(QWidget* owner, const MessageText& message, bool cover) = 0;
    int Ask(QWidget* owner, const QString& title_key, const QString& message_key,
            bool cover = false) {
        return Ask(owner, MessageText{title_key, message_key}, cover);
    }
    // A message the user only acknowledges.
    virtual void Tell(QWidget* owner, const MessageText& message) = 0;
    void Tell(QWidget* owner, const QString& title_key, const QString& message_key) {
        Tell(owner, MessageText{title_key, message_key});
    }
    // An existing file to read; empty when cancelled. `start` is the folder
    // the dialog opens in.
    virtual QString OpenFileName(QWidget* owner, const FileFilter& filter,
                                 const QString& start) = 0;
    // A file to write (overwriting asks first); empty when cancelled. `start`
    // is a folder, or a file in it whose name is offered.
    virtual QString SaveFileName(QWidget* owner, const FileFilter& filter,
                                 const QString& start) = 0;
};

// The size Qt's own file dialog opens at.
inline constexpr QSize kFileDialogSize{860, 520};

// Where file dialogs for exchange files start: the user's documents folder
// (their home when there is none), never the program's own Data folder.
QString DocumentsFolder();
// A file name offered for saving `name` (a profile's, a macro's): the name
// with the characters a file system or a desktop trips over replaced by "_",
// and the filter's suffix.
QString FileNameFor(const QString& name, const FileFilter& filter);

// The message box (CMsgWnd) and the desktop's file dialogs.
class DesktopDialogs final : public UserDialogs {
  public:
    using UserDialogs::Ask;
    using UserDialogs::Tell;
    int Ask(QWidget* owner, const MessageText& message, bool cover) override;
    void Tell(QWidget* owner, const MessageText& message) override;
    QString OpenFileName(QWidget* owner, const FileFilter& filter, const QString& start) override;
    QString SaveFileName(QWidget* owner, const FileFilter& filter, const QString& start) override;
};

} // namespace mousecfg
