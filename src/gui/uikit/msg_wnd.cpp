#include "uikit/msg_wnd.h"

#include "common/trace.h"
#include "uikit/language.h"

#include <QPushButton>

namespace mousecfg {
namespace {

bool g_no_device_open = false;

} // namespace

CMsgWnd::CMsgWnd(QWidget* owner) : WindowImplBase(owner) {}

void CMsgWnd::InitWindow() {
    SetTextKey(FindControl(QStringLiteral("label_title")), message_.title_key);
    const QString text = LangText(message_.message_key, message_.args);
    if (QWidget* label = FindControl(QStringLiteral("label_string"))) {
        SetPlainText(label, text);
        label->setProperty("textKey", message_.message_key);
    }
    // A screen reader says the title and then the message.
    setAccessibleName(LangText(message_.title_key));
    setAccessibleDescription(text);
    auto* ok = FindControl<QPushButton>(QStringLiteral("ok_btn"));
    auto* cancel = FindControl<QPushButton>(QStringLiteral("cancel_btn"));
    if (ok && !message_.confirm_key.isEmpty())
        SetTextKey(ok, message_.confirm_key);
    if (cancel && inform_only_)
        cancel->hide();
    if (ok && cancel && !inform_only_ && message_.cancel_is_default) {
        ok->setDefault(false);
        cancel->setDefault(true);
    }
}

void CMsgWnd::OnClick(const Notification& notification) {
    if (notification.name == u"ok_btn")
        Close(1);
    else if (notification.name == u"cancel_btn" || notification.name == u"exit_btn")
        Close(0);
}

bool CMsgWnd::NoDeviceMessageOpen() {
    return g_no_device_open;
}

int CMsgWnd::MessageBox(QWidget* owner, const MessageText& message, bool cover_owner) {
    return Run(owner, message, cover_owner, false);
}

int CMsgWnd::MessageBox(QWidget* owner, const QString& title_key, const QString& message_key,
                        bool cover_owner) {
    return Run(owner, {title_key, message_key}, cover_owner, false);
}

void CMsgWnd::Inform(QWidget* owner, const MessageText& message) {
    Run(owner, message, false, true);
}

void CMsgWnd::Inform(QWidget* owner, const QString& title_key, const QString& message_key) {
    Run(owner, {title_key, message_key}, false, true);
}

int CMsgWnd::Run(QWidget* owner, const MessageText& message, bool cover_owner, bool inform_only) {
    const bool guarded = message.message_key == QLatin1String(kNoDeviceMessageKey);
    if (guarded && g_no_device_open)
        return kRefused;

    CMsgWnd box(owner);
    box.SetMessage(message);
    box.inform_only_ = inform_only;
    if (Status created = box.Create(QStringLiteral("MsgWnd")); !created) {
        DebugTrace("%s\r\n", created.error().c_str());
        return 0;
    }
    if (guarded)
        g_no_device_open = true;
    const int result = box.ShowModal(cover_owner);
    if (guarded)
        g_no_device_open = false;
    return result;
}

} // namespace mousecfg
