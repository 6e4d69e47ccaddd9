#pragma once
// What the program asks the user and tells them: confirmations and messages
// (the message box) and file names (open and save dialogs). Behind one small
// interface so tests can script the answers.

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
    virtual int Ask(QWidget* owner, const QString& title_key, const QString& message_key,
                    bool cover = false) = 0;
    // A message the user only acknowledges.
    virtual void Tell(QWidget* owner, const QString& title_key, const QString& message_key) {
        Ask(owner, title_key, message_key);
    }
    // An existing file to read; empty when cancelled.
    virtual QString OpenFileName(QWidget* owner, const FileFilter& filter,
                                 const QString& folder) = 0;
    // A file to write (overwriting asks first); empty when cancelled.
    virtual QString SaveFileName(QWidget* owner, const FileFilter& filter,
                                 const QString& folder) = 0;
};

// The message box (CMsgWnd) and the desktop's file dialogs.
class DesktopDialogs final : public UserDialogs {
  public:
    int Ask(QWidget* owner, const QString& title_key, const QString& message_key,
            bool cover) override;
    void Tell(QWidget* owner, const QString& title_key, const QString& message_key) override;
    QString OpenFileName(QWidget* owner, const FileFilter& filter, const QString& folder) override;
    QString SaveFileName(QWidget* owner, const FileFilter& filter, const QString& folder) override;
};

} // namespace mousecfg
