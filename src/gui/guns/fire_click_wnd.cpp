/*
 * Edits a FireClickChoice in a modal dialog. Run copies the caller's choice into the dialog and
 * shows it. InitWindow fills the two line edits from that copy. TakeFields reads them back through
 * a clamp on focus loss and on OK. Run writes the copy back to the caller only when the dialog
 * closes with 1, which only Accept produces.
 */
#include "guns/fire_click_wnd.h"

#include "pagekit/page_context.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace mousecfg {
namespace {

// One field: its control, the value it edits and the correction it gets.
struct FireClickField {
    // The control's object name in the skin.
    const char* name;
    // Pointer to the member of FireClickChoice that this field edits.
    int FireClickChoice::*value;
    // Takes the parsed number, which may be out of range, and returns the stored value.
    int (*clamp)(long long);
};
constexpr FireClickField kFields[] = {
    {"edit_time", &FireClickChoice::times, &ClampFireClickTimes},
    {"edit_delay", &FireClickChoice::delay, &ClampFireClickDelay},
};

} // namespace

CFireClickWnd::CFireClickWnd(QWidget* owner, FireClickChoice start)
    : WindowImplBase(owner), choice_(start) {}

bool CFireClickWnd::Run(PageContext& context, FireClickChoice& choice) {
    CFireClickWnd dialog(context.DialogOwner(), choice);
    // Close(1) from Accept is the only result that counts as OK; Close(0) and any other result
    // leave `choice` untouched.
    if (dialog.CreateAndShowModal(QStringLiteral("FireClickWnd"), true) != 1)
        return false;
    choice = dialog.Choice();
    return true;
}

void CFireClickWnd::InitWindow() {
    // A control missing from the skin is skipped, and its value keeps the start value.
    for (const FireClickField& field : kFields)
        if (auto* edit = FindControl<QLineEdit>(QLatin1String(field.name)))
            edit->setText(QString::number(choice_.*field.value));
}

void CFireClickWnd::TakeFields() {
    for (const FireClickField& field : kFields) {
        auto* edit = FindControl<QLineEdit>(QLatin1String(field.name));
        if (!edit)
            continue;
        // LeadingNumber reads the number at the start of the text. For example, typing "300" into
        // edit_time clamps to 255 under the header's range, and the edit is rewritten to show 255.
        choice_.*field.value = field.clamp(LeadingNumber(edit->text().toStdU16String()));
        const QString shown = QString::number(choice_.*field.value);
        // The text is reset only when it differs, so a value already shown correctly keeps its
        // cursor and selection.
        if (edit->text() != shown)
            edit->setText(shown);
    }
}

void CFireClickWnd::Accept() {
    // The fields are taken first, so a value typed without leaving its field is still corrected
    // and returned.
    TakeFields();
    Close(1);
}

void CFireClickWnd::Notify(const Notification& notification) {
    // Every focus loss re-reads both fields, whichever control lost focus.
    if (notification.type == NotifyType::KillFocus)
        TakeFields();
    else
        WindowImplBase::Notify(notification);
}

void CFireClickWnd::OnClick(const Notification& notification) {
    if (notification.name == u"ok_btn")
        Accept();
    else if (notification.name == u"cancel_btn" || notification.name == u"exit_btn")
        Close(0);
}

} // namespace mousecfg
