#include "macros/macro_name_wnd.h"

#include "common/trace.h"
#include "model/edit_filters.h"
#include "pagekit/user_dialogs.h"
#include "uikit/language.h"
#include "uikit/msg_wnd.h"

#include <QLineEdit>
#include <array>

namespace mousecfg {
namespace {

struct ModeTexts {
    const char* title;
    const char* prompt;
};

// By NameDialogMode: add folder, add macro, rename folder, rename macro.
constexpr std::array<ModeTexts, 4> kModeTexts = {{
    {"add_macro_dir_text", "input_macro_dir_text"},
    {"add_macro_text", "input_macro_text"},
    {"rename_macro_dir_text", "input_macro_dir_text"},
    {"rename_macro_text", "input_macro_text"},
}};

QString FromU16(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

} // namespace

CMacroNameWnd::CMacroNameWnd(QWidget* owner, const MacroLibrary& library, UserDialogs& dialogs,
                             MacroNameRequest request)
    : WindowImplBase(owner), library_(library), dialogs_(dialogs), request_(std::move(request)) {}

std::optional<std::u16string> CMacroNameWnd::Ask(QWidget* owner, const MacroLibrary& library,
                                                 UserDialogs& dialogs, MacroNameRequest request) {
    CMacroNameWnd dialog(owner, library, dialogs, std::move(request));
    if (Status created = dialog.Create(QStringLiteral("EditMacroName")); !created) {
        DebugTrace("%s\r\n", created.error().c_str());
        return std::nullopt;
    }
    if (dialog.ShowModal(true) != 1)
        return std::nullopt;
    return dialog.AcceptedName();
}

void CMacroNameWnd::InitWindow() {
    const ModeTexts& texts = kModeTexts.at(static_cast<std::size_t>(request_.mode));
    SetTextKey(FindControl(QStringLiteral("label_title")), QLatin1String(texts.title));
    SetTextKey(FindControl(QStringLiteral("label_string")), QLatin1String(texts.prompt));
    if (auto* edit = FindControl<QLineEdit>(QStringLiteral("edit_name"))) {
        edit->setText(FromU16(request_.typed.empty() ? request_.name : request_.typed));
        DropSpaces();
        edit->selectAll();
        edit->setFocus();
        connect(edit, &QLineEdit::returnPressed, this, &CMacroNameWnd::Accept);
    }
}

void CMacroNameWnd::OnClick(const Notification& notification) {
    if (notification.name == u"ok_btn")
        Accept();
    else if (notification.name == u"cancel_btn" || notification.name == u"exit_btn")
        Close(0);
}

void CMacroNameWnd::Notify(const Notification& notification) {
    if (notification.type == NotifyType::TextChanged && notification.name == u"edit_name")
        DropSpaces();
    else
        WindowImplBase::Notify(notification);
}

// Names never hold spaces: they go as they are typed, the caret to the end.
void CMacroNameWnd::DropSpaces() {
    auto* edit = FindControl<QLineEdit>(QStringLiteral("edit_name"));
    if (!edit)
        return;
    const FilteredText filtered = FilterSpaces(edit->text().toStdU16String());
    if (filtered.changed) {
        edit->setText(QString::fromStdU16String(filtered.text));
        edit->end(false);
    }
}

void CMacroNameWnd::Accept() {
    auto* edit = FindControl<QLineEdit>(QStringLiteral("edit_name"));
    const std::u16string text = edit ? edit->text().toStdU16String() : std::u16string();
    const NameCheckOutcome outcome =
        library_.CheckName(request_.mode, request_.folder, request_.name, text);
    switch (outcome.verdict) {
    case NameVerdict::kAccepted:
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
