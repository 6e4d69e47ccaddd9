#include "pagekit/user_dialogs.h"

#include "uikit/msg_wnd.h"

#include <QFileDialog>

namespace mousecfg {
namespace {

QString NameFilter(const FileFilter& filter) {
    QString patterns = filter.patterns;
    patterns.replace(u';', u' ');
    return QStringLiteral("%1 (%2)").arg(filter.description, patterns);
}

} // namespace

int DesktopDialogs::Ask(QWidget* owner, const QString& title_key, const QString& message_key,
                        bool cover) {
    return CMsgWnd::MessageBox(owner, title_key, message_key, cover);
}

void DesktopDialogs::Tell(QWidget* owner, const QString& title_key, const QString& message_key) {
    CMsgWnd::Inform(owner, title_key, message_key);
}

QString DesktopDialogs::OpenFileName(QWidget* owner, const FileFilter& filter,
                                     const QString& folder) {
    QFileDialog dialog(owner, QString(), folder, NameFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString DesktopDialogs::SaveFileName(QWidget* owner, const FileFilter& filter,
                                     const QString& folder) {
    QFileDialog dialog(owner, QString(), folder, NameFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(filter.default_suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace mousecfg
