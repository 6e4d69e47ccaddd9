#include "uikit/msg_wnd.h"

#include "common/trace.h"
#include "uikit/language.h"

namespace mousecfg {
namespace {

bool g_no_device_open = false;

} // namespace

CMsgWnd::CMsgWnd(QWidget* owner) : WindowImplBase(owner) {}

void CMsgWnd::InitWindow() {
    SetTextKey(FindControl(QStringLiteral("label_title")), title_key_);
    SetTextKey(FindControl(QStringLiteral("label_string")), message_key_);
    if (QWidget* cancel = FindControl(QStringLiteral("cancel_btn")); cancel && inform_only_)
        cancel->hide();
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

int CMsgWnd::MessageBox(QWidget* owner, const QString& title_key, const QString& message_key,
                        bool cover_owner) {
    return Run(owner, title_key, message_key, cover_owner, false);
}

void CMsgWnd::Inform(QWidget* owner, const QString& title_key, const QString& message_key) {
    Run(owner, title_key, message_key, false, true);
}

int CMsgWnd::Run(QWidget* owner, const QString& title_key, const QString& message_key,
                 bool cover_owner, bool inform_only) {
    const bool guarded = message_key == QLatin1String(kNoDeviceMessageKey);
    if (guarded && g_no_device_open)
        return kRefused;

    CMsgWnd box(owner);
    box.SetTitle(title_key);
    box.SetMsg(message_key);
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
