/*
 * Wraps one QSystemTrayIcon owned by this object: CreateTrayIcon replaces any earlier icon, and
 * each click the tray reports is turned into a mouse-message number and posted to the receiver as
 * a kMsgTray message. Every setter and getter checks for the icon first, so calls before
 * CreateTrayIcon or after DeleteTrayIcon do nothing or return empty values, though ShowMessage
 * still records its text.
 */
#include "uikit/tray_icon.h"

#include "uikit/app_message.h"

#include <QSystemTrayIcon>

namespace mousecfg {
namespace {

// Maps the tray's activation reason to the mouse-message number the receiver expects; Unknown
// gives 0, which the click handler takes as nothing to post.
intptr_t MouseMessage(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return kTrayLeftButtonUp;
    case QSystemTrayIcon::Context:
        return kTrayRightButtonUp;
    case QSystemTrayIcon::DoubleClick:
        return kTrayLeftDoubleClick;
    case QSystemTrayIcon::MiddleClick:
        return kTrayMiddleButtonUp;
    case QSystemTrayIcon::Unknown:
        break;
    }
    return 0;
}

} // namespace

CTrayIcon::CTrayIcon(QObject* parent) : QObject(parent) {}

CTrayIcon::~CTrayIcon() {
    DeleteTrayIcon();
}

void CTrayIcon::CreateTrayIcon(QObject* receiver, const QIcon& icon, const QString& tooltip) {
    // Dropping the earlier icon first keeps at most one icon in the tray when CreateTrayIcon is
    // called again.
    DeleteTrayIcon();
    receiver_ = receiver;
    icon_ = new QSystemTrayIcon(icon, this);
    icon_->setToolTip(tooltip);
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // The mouse message rides in the third field, so a right click posts kMsgTray with
                // 517 (kTrayRightButtonUp).
                if (const intptr_t message = MouseMessage(reason))
                    PostAppMessageTo(receiver_, {kMsgTray, 0, message, {}});
            });
    icon_->show();
}

void CTrayIcon::DeleteTrayIcon() {
    if (!icon_)
        return;
    // The icon is hidden before it is deleted so it leaves the tray first.
    icon_->hide();
    delete icon_;
    icon_ = nullptr;
}

void CTrayIcon::SetTooltipText(const QString& tooltip) {
    if (icon_)
        icon_->setToolTip(tooltip);
}

void CTrayIcon::SetIcon(const QIcon& icon) {
    if (icon_)
        icon_->setIcon(icon);
}

void CTrayIcon::ShowMessage(const QString& title, const QString& text) {
    // The text is kept even with no icon, so LastMessage reports it either way.
    last_message_ = text;
    if (icon_)
        icon_->showMessage(title, text, icon_->icon());
}

QString CTrayIcon::Tooltip() const {
    return icon_ ? icon_->toolTip() : QString();
}

QIcon CTrayIcon::Icon() const {
    return icon_ ? icon_->icon() : QIcon();
}

bool CTrayIcon::IsVisible() const {
    return icon_ && icon_->isVisible();
}

QRect CTrayIcon::Geometry() const {
    return icon_ ? icon_->geometry() : QRect();
}

} // namespace mousecfg
