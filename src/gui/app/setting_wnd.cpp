/*
 * Runs the settings dialog as a modal window over an owner. InitWindow loads the language list,
 * the autostart state and the tray notice into their controls, and OK makes Store write them back.
 * Store saves the settings file first and changes autostart only after that succeeds, so a failed
 * save leaves autostart untouched. Each failure is traced and told with the file that could not be
 * written, and the dialog then stays open. Run returns true only when Store closed it with 1.
 */
#include "app/setting_wnd.h"

#include "common/program_folder.h"
#include "common/trace.h"
#include "pagekit/user_dialogs.h"
#include "uikit/language.h"
#include "uikit/msg_wnd.h"

#include <QCheckBox>
#include <QComboBox>

namespace mousecfg {

CSettingWnd::CSettingWnd(QWidget* owner, AppSettings& settings, UserDialogs& dialogs)
    : WindowImplBase(owner), settings_(settings), dialogs_(dialogs) {}

bool CSettingWnd::Run(QWidget* owner, AppSettings& settings, UserDialogs& dialogs) {
    CSettingWnd dialog(owner, settings, dialogs);
    // A skin that cannot be loaded ends the run as if it were cancelled, leaving only a trace.
    if (Status created = dialog.Create(QStringLiteral("SettingWnd")); !created) {
        DebugTrace("%s\r\n", created.error().c_str());
        return false;
    }
    return dialog.ShowModal(true) == 1;
}

void CSettingWnd::InitWindow() {
    if (auto* languages = FindControl<QComboBox>(QStringLiteral("language_combo"))) {
        const QString folder = QString::fromStdString(ProgramPath("Language").string());
        for (const LanguageChoice& choice : AvailableLanguages(folder))
            languages->addItem(choice.name, choice.code);
        // While MOUSECFG_LANG decides, the box shows the language it chose.
        const int chosen =
            languages->findData(LanguageFromEnvironment() ? LanguageCode() : settings_.Language());
        // A code that is not in the list (-1) falls back to the first row.
        languages->setCurrentIndex(chosen >= 0 ? chosen : 0);
        if (LanguageFromEnvironment()) {
            // Once disabled, the box is also skipped by Store, so the saved language is kept.
            languages->setEnabled(false);
            SetPlainText(FindControl(QStringLiteral("language_hint")),
                         LangText(QStringLiteral("settings_language_env_text"),
                                  {qEnvironmentVariable("MOUSECFG_LANG")}));
        }
    }
    if (auto* autostart = FindControl<QCheckBox>(QStringLiteral("autostart_check")))
        autostart->setChecked(AutostartEnabled());
    if (auto* notice = FindControl<QCheckBox>(QStringLiteral("tray_notice_check")))
        notice->setChecked(settings_.TrayNotice());
}

void CSettingWnd::OnClick(const Notification& notification) {
    // Cancel and the close button both end with 0, which Run reports as false.
    if (notification.name == u"ok_btn")
        Store();
    else if (notification.name == u"cancel_btn" || notification.name == u"exit_btn")
        Close(0);
}

void CSettingWnd::Store() {
    auto* languages = FindControl<QComboBox>(QStringLiteral("language_combo"));
    if (languages && languages->isEnabled())
        settings_.SetLanguage(languages->currentData().toString());
    if (auto* notice = FindControl<QCheckBox>(QStringLiteral("tray_notice_check"))) {
        // Switched on again, the notice is shown once more.
        if (notice->isChecked() && !settings_.TrayNotice())
            settings_.SetTrayNoticeShown(false);
        settings_.SetTrayNotice(notice->isChecked());
    }
    if (Status saved = settings_.Save(); !saved) {
        TellFailure(settings_.FilePath(), saved);
        return;
    }
    auto* autostart = FindControl<QCheckBox>(QStringLiteral("autostart_check"));
    // Autostart is changed only when the box differs from the current state, so OK without a
    // change writes no autostart file.
    if (autostart && autostart->isChecked() != AutostartEnabled()) {
        const Status set =
            SetAutostart(autostart->isChecked(), LangText(QStringLiteral("mouse_name_text")));
        if (!set) {
            TellFailure(AutostartFile(), set);
            return;
        }
    }
    Close(1);
}

void CSettingWnd::TellFailure(const QString& file, const Status& status) {
    DebugTrace("%s\r\n", status.error().c_str());
    dialogs_.Tell(this,
                  {QLatin1String(kWarningTitleKey), QLatin1String(kSettingsFailedKey), {file}});
}

} // namespace mousecfg
