// The main window's own settings: the theme ("skin_btn"), the settings
// dialog ("setting_btn") and the notice that the program keeps running in
// the tray when the window is closed.
#include "app/app_settings.h"
#include "app/main_wnd.h"
#include "app/setting_wnd.h"
#include "common/trace.h"
#include "uikit/language.h"
#include "uikit/skin_loader.h"

#include <QApplication>

namespace mousecfg {

// "skin" steps to the next theme (dark, light, ...) and keeps the choice.
void CMainWnd::ToggleTheme() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    const QStringList themes = ThemeNames();
    if (!app || themes.size() < 2)
        return;
    const QString next = themes.value((themes.indexOf(CurrentTheme()) + 1) % themes.size());
    if (Status themed = ApplyTheme(*app, next); !themed) {
        DebugTrace("%s\r\n", themed.error().c_str());
        return;
    }
    settings_->SetTheme(next);
    if (Status saved = settings_->Save(); !saved)
        DebugTrace("%s\r\n", saved.error().c_str());
}

void CMainWnd::OpenSettings() {
    CSettingWnd::Run(this, *settings_, *dialogs_);
}

// Once, unless switched off: the window went, the program did not.
void CMainWnd::NoteStillRunning() {
    if (ended_ || !settings_->TrayNotice() || settings_->TrayNoticeShown())
        return;
    tray_.ShowMessage(LangText(QStringLiteral("mouse_name_text")),
                      LangText(QStringLiteral("tray_notice_text")));
    settings_->SetTrayNoticeShown(true);
    if (Status saved = settings_->Save(); !saved)
        DebugTrace("%s\r\n", saved.error().c_str());
}

} // namespace mousecfg
