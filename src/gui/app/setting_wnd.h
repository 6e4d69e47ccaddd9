#pragma once
// The settings dialog ("setting_btn"): the program's language (English,
// German and every lan_<code>.xml beside them; it takes effect at the next
// start, and MOUSECFG_LANG, when set, still decides), starting with the
// desktop in the tray, and the notice that closing the window leaves the
// program running. OK stores them; a failure to write is told.

#include "app/app_settings.h"
#include "uikit/window_base.h"

namespace mousecfg {

class UserDialogs;

inline constexpr char kSettingsFailedKey[] = "settings_failed_text"; // %1 the file

class CSettingWnd : public WindowImplBase {
    Q_OBJECT

  public:
    CSettingWnd(QWidget* owner, AppSettings& settings, UserDialogs& dialogs);

    // Runs the dialog over `owner`; true when OK stored the settings.
    static bool Run(QWidget* owner, AppSettings& settings, UserDialogs& dialogs);

  protected:
    QString GetSkinFile() const override { return QStringLiteral("settings.xml"); }
    QString GetWindowClassName() const override { return QStringLiteral("SettingWnd"); }
    void InitWindow() override;
    void OnClick(const Notification& notification) override;

  private:
    void Store();
    void TellFailure(const QString& file, const Status& status);

    AppSettings& settings_;
    UserDialogs& dialogs_;
};

} // namespace mousecfg
