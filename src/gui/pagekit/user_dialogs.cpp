#include "pagekit/user_dialogs.h"

#include "uikit/language.h"
#include "uikit/msg_wnd.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QPointer>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <array>

namespace mousecfg {
namespace {

QString NameFilter(const FileFilter& filter) {
    QString patterns = filter.patterns;
    patterns.replace(u';', u' ');
    return QStringLiteral("%1 (%2)").arg(filter.description, patterns);
}

// Tells a file's type by its extension ("PBIN file"), and gives one picture
// per kind of entry, made once. Qt's own provider looks each file the dialog
// lists up in the MIME database, reading its start, on the UI thread (a tenth
// of a second and more at each step into a folder of many files), and reads
// the pictures anew for every entry and every dialog.
class FileTypeByName : public QFileIconProvider {
  public:
    // First on the UI thread: the pictures come from the style. The dialog's
    // own thread then only reads them.
    static FileTypeByName& Instance() {
        static FileTypeByName provider;
        return provider;
    }

    QString type(const QFileInfo& info) const override {
        if (!info.isFile())
            return QFileIconProvider::type(info); // folders and drives: nothing looked up
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? LangText(QStringLiteral("file_type_plain_text"))
                                : LangText(QStringLiteral("file_type_text"), {suffix.toUpper()});
    }

    QIcon icon(IconType type) const override {
        const auto index = static_cast<std::size_t>(type);
        return index < kinds_.size() ? kinds_[index] : QFileIconProvider::icon(type);
    }

    QIcon icon(const QFileInfo& info) const override {
        if (info.isRoot())
            return kinds_[Drive];
        if (!info.isDir())
            return info.isSymLink() ? file_link_ : kinds_[File];
        if (info.isSymLink())
            return folder_link_;
        return info.absoluteFilePath() == home_ ? home_icon_ : kinds_[Folder];
    }

  private:
    FileTypeByName() : home_(QDir::homePath()) {
        for (std::size_t i = 0; i < kinds_.size(); ++i)
            kinds_[i] = QFileIconProvider::icon(static_cast<IconType>(i));
        const QStyle* style = QApplication::style();
        folder_link_ = style->standardIcon(QStyle::SP_DirLinkIcon);
        file_link_ = style->standardIcon(QStyle::SP_FileLinkIcon);
        home_icon_ = style->standardIcon(QStyle::SP_DirHomeIcon);
    }

    std::array<QIcon, File + 1> kinds_; // by IconType: Computer ... File
    QIcon folder_link_, file_link_, home_icon_;
    QString home_;
};

// Lets the events that came meanwhile (a repaint, the mouse's own buttons)
// be handled between the steps of opening a file dialog: making and showing
// Qt's dialog each take the UI thread for several ms. Input waits, so nothing
// starts a second dialog meanwhile.
void HandleWaitingEvents() {
    QEventLoop turn;
    QTimer::singleShot(0, &turn, &QEventLoop::quit);
    turn.exec(QEventLoop::ExcludeUserInputEvents);
}

// The standard pictures Qt's file dialog and the provider above ask the style
// for, which keeps each once made. The first dialog of a run makes them one
// per turn of the event loop rather than all within its own making: the icon
// theme, read at the first look-up, takes some 4 ms on its own, and each
// picture up to 1 ms more. False when OWNER (if any) went meanwhile.
bool MakeDialogPictures(QWidget* owner) {
    static constexpr std::array kPictures{
        QStyle::SP_DriveHDIcon,        QStyle::SP_DirIcon,
        QStyle::SP_DirHomeIcon,        QStyle::SP_ComputerIcon,
        QStyle::SP_ArrowBack,          QStyle::SP_ArrowForward,
        QStyle::SP_FileDialogToParent, QStyle::SP_FileDialogNewFolder,
        QStyle::SP_FileDialogListView, QStyle::SP_FileDialogDetailedView,
        QStyle::SP_DesktopIcon,        QStyle::SP_TrashIcon,
        QStyle::SP_DriveNetIcon,       QStyle::SP_FileIcon,
        QStyle::SP_DirLinkIcon,        QStyle::SP_FileLinkIcon};
    static bool made = false;
    if (made)
        return true;
    const QPointer<QWidget> alive(owner);
    QIcon::hasThemeIcon(QStringLiteral("folder")); // reads the icon theme
    for (const QStyle::StandardPixmap picture : kPictures) {
        HandleWaitingEvents();
        if (owner && !alive)
            return false;
        QApplication::style()->standardIcon(picture);
    }
    HandleWaitingEvents();
    made = !owner || alive;
    return made;
}

// Qt's own dialog (where the desktop offers none of its own) in the detail
// view, wide enough that every column shows its heading and values whole: to
// open an existing file, or to save with FILTER's suffix added. Nothing when
// OWNER went while the pictures were made.
QFileDialog* MakeFileDialog(QWidget* owner, const FileFilter& filter, const QString& start,
                            QFileDialog::AcceptMode mode) {
    if (!MakeDialogPictures(owner))
        return nullptr;
    auto* dialog = new QFileDialog(owner, QString(), start, NameFilter(filter));
    dialog->setAcceptMode(mode);
    if (mode == QFileDialog::AcceptOpen) {
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setOption(QFileDialog::ReadOnly);
    } else {
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setDefaultSuffix(filter.default_suffix);
    }
    dialog->setIconProvider(&FileTypeByName::Instance());
    dialog->setViewMode(QFileDialog::Detail);
    dialog->resize(kFileDialogSize);
    if (auto* view = dialog->findChild<QTreeView*>()) {
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    return dialog;
}

// Runs DIALOG (MakeFileDialog's) and gives the file chosen, or nothing. A
// dialog with an owner goes at the next turn of the event loop: what the
// caller does with the file then does not wait for its widgets to go and for
// Qt to write the dialog's state to its settings file.
QString RunFileDialog(QFileDialog* dialog) {
    if (!dialog)
        return {};
    const QPointer<QFileDialog> alive(dialog); // its owner may go while it is up
    HandleWaitingEvents();
    if (!alive)
        return {};
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!alive)
        return {};
    const QStringList chosen = dialog->selectedFiles();
    const QString file = accepted && !chosen.isEmpty() ? chosen.constFirst() : QString();
    if (dialog->parent())
        dialog->deleteLater();
    else
        delete dialog; // nothing to outlive it to: the program may be ending
    return file;
}

} // namespace

QString DocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString FileNameFor(const QString& name, const FileFilter& filter) {
    QString file;
    for (const QChar c : name.trimmed())
        file += c.isPrint() && !QStringLiteral("/\\:*?\"<>|").contains(c) ? c : u'_';
    if (file.isEmpty() || file.startsWith(u'.'))
        file.prepend(u'_');
    return filter.default_suffix.isEmpty() ? file : file + u'.' + filter.default_suffix;
}

int DesktopDialogs::Ask(QWidget* owner, const MessageText& message, bool cover) {
    return CMsgWnd::MessageBox(owner, message, cover);
}

void DesktopDialogs::Tell(QWidget* owner, const MessageText& message) {
    CMsgWnd::Inform(owner, message);
}

QString DesktopDialogs::OpenFileName(QWidget* owner, const FileFilter& filter,
                                     const QString& start) {
    return RunFileDialog(MakeFileDialog(owner, filter, start, QFileDialog::AcceptOpen));
}

QString DesktopDialogs::SaveFileName(QWidget* owner, const FileFilter& filter,
                                     const QString& start) {
    return RunFileDialog(MakeFileDialog(owner, filter, start, QFileDialog::AcceptSave));
}

} // namespace mousecfg
