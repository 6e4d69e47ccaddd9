/*
 * Runs the shortcut dialog. The modifier check boxes edit choice_.modifiers through a four-flag
 * array, and the key field shows choice_.key. A ShortcutKeySource captures keys: it starts when
 * the field gets the focus and stops when the field loses it or the dialog is destroyed, and every
 * captured code comes back through OnKey. Run copies the choice out only when the window closes
 * with 1, which only ok_btn produces.
 */
#include "macros/shortcut_wnd.h"

#include "common/trace.h"
#include "model/key_codes.h"
#include "pagekit/page_context.h"
#include "uikit/language.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace mousecfg {
namespace {

QString FlagName(std::size_t flag) {
    // Check boxes are numbered from 1, so index 0 gives "check_flag_1" and index 3 gives
    // "check_flag_4".
    return QStringLiteral("check_flag_%1").arg(flag + 1);
}

} // namespace

CShortcutWnd::CShortcutWnd(QWidget* owner, ShortcutChoice start,
                           std::unique_ptr<ShortcutKeySource> keys)
    : WindowImplBase(owner), choice_(start), keys_(keys ? std::move(keys) : MakeFieldKeySource()) {}

CShortcutWnd::~CShortcutWnd() {
    keys_->Stop(); // no hook outlives the dialog
}

bool CShortcutWnd::Run(PageContext& context, ShortcutChoice& choice) {
    CShortcutWnd dialog(context.DialogOwner(), choice, MakeShortcutKeySource());
    if (dialog.CreateAndShowModal(QStringLiteral("ShortcutWnd"), true) != 1)
        return false;
    choice = dialog.Choice();
    return true;
}

void CShortcutWnd::InitWindow() {
    const std::array<bool, 4> flags = ModifierFlags(choice_.modifiers);
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (auto* box = FindControl<QCheckBox>(FlagName(i)))
            box->setChecked(flags[i]);
    // The keyboard starts on the first modifier: tick, Tab on to the key.
    if (auto* first = FindControl<QCheckBox>(FlagName(0)))
        first->setFocus();
    edit_key_ = FindControl<QLineEdit>(QStringLiteral("edit_key"));
    if (edit_key_) {
        edit_key_->installEventFilter(this);
        // The tooltip tells the user whether keys arrive system-wide through the hook or only as
        // the field's own key events.
        edit_key_->setToolTip(LangText(keys_->SystemWide()
                                           ? QStringLiteral("shortcut_field_hook_tip_text")
                                           : QStringLiteral("shortcut_field_tip_text")));
    }
    ShowKey();
}

void CShortcutWnd::ShowKey() {
    if (!edit_key_)
        return;
    const LabelText name = KeyName(choice_.key);
    const QString text = QString::fromStdString(name.text);
    edit_key_->setText(name.is_language_key && !text.isEmpty() ? LangText(text) : text);
}

void CShortcutWnd::OnKey(std::uint8_t key_code) {
    DebugTrace("iUsageID=%d\n", key_code);
    choice_.key = key_code;
    ShowKey();
}

void CShortcutWnd::Notify(const Notification& notification) {
    switch (notification.type) {
    case NotifyType::CheckClick:
        // Only the box whose name matches changes. Its flag is set from the click's wParam, and
        // the other three flags survive the round trip through ModifierFlags and ModifierBits.
        for (std::size_t i = 0; i < 4; ++i) {
            if (notification.name != FlagName(i))
                continue;
            std::array<bool, 4> flags = ModifierFlags(choice_.modifiers);
            flags[i] = notification.wParam != 0;
            choice_.modifiers = ModifierBits(flags);
        }
        break;
    case NotifyType::SetFocus:
        if (notification.name == u"edit_key")
            keys_->Start([this](std::uint8_t key_code) { OnKey(key_code); });
        break;
    case NotifyType::KillFocus:
        if (notification.name == u"edit_key")
            keys_->Stop();
        break;
    default:
        WindowImplBase::Notify(notification);
    }
}

void CShortcutWnd::OnClick(const Notification& notification) {
    if (notification.name == u"ok_btn")
        Close(1);
    else if (notification.name == u"cancel_btn" || notification.name == u"exit_btn")
        Close(0);
}

// In the key field every key is captured (Enter and Escape too); only Tab and
// Shift+Tab move the focus on, so the keyboard can still leave the field.
bool CShortcutWnd::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edit_key_ || event->type() != QEvent::KeyPress)
        return WindowImplBase::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        return false;
    // An auto-repeat press is consumed without a report, so holding a key reports it once. With
    // the hook source, FieldKeyPress does nothing because the hook reports keys itself.
    if (!key->isAutoRepeat())
        keys_->FieldKeyPress(*key);
    return true;
}

} // namespace mousecfg
