/*
 * Runs the name dialog. InitWindow fills the title, the prompt and the field according to the
 * request's mode, and spaces are removed as the user types. OK passes the text to the library's
 * check, and its verdict decides the exit: accepted stores the checked name and closes with 1,
 * unchanged closes with 0, and refused shows a message and keeps the dialog open. As a result,
 * RunDialog returns a name only for an accepted verdict. texts_ is a reference, so the table must
 * outlive the dialog.
 */
#include "pagekit/library_name_wnd.h"

#include "model/edit_filters.h"
#include "pagekit/user_dialogs.h"
#include "uikit/language.h"
#include "uikit/msg_wnd.h"

#include <QLineEdit>

namespace mousecfg {

CLibraryNameWnd::CLibraryNameWnd(QWidget* owner, const NameDialogTexts& texts, NameCheck check,
                                 UserDialogs& dialogs, LibraryNameRequest request)
    : WindowImplBase(owner), texts_(texts), check_(std::move(check)), dialogs_(dialogs),
      request_(std::move(request)) {}

std::optional<std::u16string> CLibraryNameWnd::RunDialog(CLibraryNameWnd& dialog,
                                                         const QString& window_name) {
    if (dialog.CreateAndShowModal(window_name, true) != 1)
        return std::nullopt;
    return dialog.AcceptedName();
}

void CLibraryNameWnd::InitWindow() {
    // The mode indexes the four-entry text table, and at() throws for a mode past its end.
    const NameDialogText& text = texts_.at(static_cast<std::size_t>(request_.mode));
    SetTextKey(FindControl(QStringLiteral("label_title")), QLatin1String(text.title));
    SetTextKey(FindControl(QStringLiteral("label_string")), QLatin1String(text.prompt));
    if (auto* edit = FindControl<QLineEdit>(QStringLiteral("edit_name"))) {
        // A name already typed on the page takes precedence over the current name, and DropSpaces
        // then cleans whatever text was put in.
        edit->setText(QString::fromStdU16String(request_.typed.value_or(request_.name)));
        DropSpaces();
        edit->selectAll();
        edit->setFocus(); // Enter in it presses "ok_btn", as in every dialog
    }
}

void CLibraryNameWnd::OnClick(const Notification& notification) {
    if (notification.name == u"ok_btn")
        Accept();
    else if (notification.name == u"cancel_btn" || notification.name == u"exit_btn")
        Close(0);
}

void CLibraryNameWnd::Notify(const Notification& notification) {
    if (notification.type == NotifyType::TextChanged && notification.name == u"edit_name")
        DropSpaces();
    else
        WindowImplBase::Notify(notification);
}

// Names never hold spaces: they go as they are typed, the caret to the end.
void CLibraryNameWnd::DropSpaces() {
    auto* edit = FindControl<QLineEdit>(QStringLiteral("edit_name"));
    if (!edit)
        return;
    const FilteredText filtered = FilterSpaces(edit->text().toStdU16String());
    // The text is written back only when it changed, so a clean entry keeps its caret and
    // selection.
    if (filtered.changed) {
        edit->setText(QString::fromStdU16String(filtered.text));
        edit->end(false);
    }
}

void CLibraryNameWnd::Accept() {
    auto* edit = FindControl<QLineEdit>(QStringLiteral("edit_name"));
    // Without the field, an empty name is checked and the library's rule decides its verdict.
    const std::u16string text = edit ? edit->text().toStdU16String() : std::u16string();
    const NameCheckOutcome outcome = check_(text);
    switch (outcome.verdict) {
    case NameVerdict::kAccepted:
        // The outcome's name is stored rather than the raw text, so the form the check returns is
        // the one RunDialog hands back.
        accepted_ = outcome.name;
        Close(1);
        break;
    case NameVerdict::kUnchanged:
        Close(0);
        break;
    case NameVerdict::kRefused:
        dialogs_.Tell(this, QLatin1String(kWarningTitleKey),
                      QString::fromLatin1(outcome.message_key.data(),
                                          static_cast<qsizetype>(outcome.message_key.size())));
        if (edit)
            edit->setFocus();
        break;
    }
}

} // namespace mousecfg
