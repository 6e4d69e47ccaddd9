#include "guns/gun_name_wnd.h"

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
    NameDialogMode mode;
    const char* title;
    const char* prompt;
};

constexpr std::array<ModeTexts, 4> kModeTexts = {{
    {NameDialogMode::kAddFolder, "add_gun_dir_text", "input_gun_dir_text"},
    {NameDialogMode::kAddItem, "add_gun_text", "input_gun_text"},
    {NameDialogMode::kRenameFolder, "rename_gun_dir_text", "input_gun_dir_text"},
    {NameDialogMode::kRenameItem, "rename_gun_text", "input_gun_text"},
}};

const ModeTexts& TextsOf(NameDialogMode mode) {
    for (const ModeTexts& texts : kModeTexts)
        if (texts.mode == mode)
            return texts;
    return kModeTexts[0];
}

} // namespace

CGunNameWnd::CGunNameWnd(QWidget* owner, const GunLibrary& library, UserDialogs& dialogs,
                         Request request)
    : WindowImplBase(owner), library_(library), dialogs_(dialogs), request_(std::move(request)) {}

std::optional<std::u16string> CGunNameWnd::Run(QWidget* owner, const GunLibrary& library,
                                               UserDialogs& dialogs, Request request) {
    CGunNameWnd dialog(owner, library, dialogs, std::move(request));
    if (Status created = dialog.Create(QStringLiteral("EditGunName")); !created) {
        DebugTrace("%s\r\n", created.error().c_str());
        return std::nullopt;
    }
    if (dialog.ShowModal(true) != 1)
        return std::nullopt;
    return dialog.Name();
}

void CGunNameWnd::InitWindow() {
    const ModeTexts& texts = TextsOf(request_.mode);
    SetTextKey(FindControl(QStringLiteral("label_title")), QLatin1String(texts.title));
    SetTextKey(FindControl(QStringLiteral("label_string")), QLatin1String(texts.prompt));
    auto* edit = FindControl<QLineEdit>(QStringLiteral("edit_name"));
    if (!edit)
        return;
    const std::u16string& start = request_.text ? *request_.text : request_.name;
    edit->setText(QString::fromStdU16String(DialogName(start)));
    edit->selectAll();
    edit->setFocus(); // Enter in it presses "ok_btn", as in every dialog
}

void CGunNameWnd::Notify(const Notification& notification) {
    if (notification.type == NotifyType::TextChanged && notification.name == u"edit_name") {
        RemoveSpaces();
        return;
    }
    if (notification.type != NotifyType::Click)
        return;
    if (notification.name == u"ok_btn")
        OnOk();
    else if (notification.name == u"cancel_btn" || notification.name == u"exit_btn")
        Close(0);
}

void CGunNameWnd::RemoveSpaces() {
    auto* edit = FindControl<QLineEdit>(QStringLiteral("edit_name"));
    if (!edit)
        return;
    const FilteredText filtered = FilterSpaces(edit->text().toStdU16String());
    if (!filtered.changed)
        return;
    edit->setText(QString::fromStdU16String(filtered.text));
    edit->setCursorPosition(static_cast<int>(edit->text().size()));
}

void CGunNameWnd::OnOk() {
    auto* edit = FindControl<QLineEdit>(QStringLiteral("edit_name"));
    const std::u16string text = edit ? edit->text().toStdU16String() : std::u16string();
    const NameCheckOutcome outcome =
        library_.CheckName(request_.mode, request_.folder, request_.name, text);
    switch (outcome.verdict) {
    case NameVerdict::kAccepted:
        accepted_ = outcome.name;
        Close(1);
        return;
    case NameVerdict::kUnchanged:
        Close(0);
        return;
    case NameVerdict::kRefused:
        dialogs_.Tell(this, QLatin1String(kWarningTitleKey),
                      QString::fromLatin1(outcome.message_key.data(),
                                          static_cast<qsizetype>(outcome.message_key.size())));
        if (edit)
            edit->setFocus();
        return;
    }
}

} // namespace mousecfg
