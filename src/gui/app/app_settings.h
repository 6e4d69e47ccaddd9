#pragma once
// The user's settings of the program itself (not of the mouse): the
// language, the theme, starting with the desktop and the notice shown when
// closing the window leaves the program in the tray. They live in
// $XDG_CONFIG_HOME/mousecfg/mousecfg.conf (~/.config when XDG_CONFIG_HOME is
// unset), never in the program folder, which may not be the user's to write.

#include "common/result.h"

#include <QSettings>
#include <QString>

namespace mousecfg {

class AppSettings {
  public:
    AppSettings();

    // The language code chosen ("en" unless another was); MOUSECFG_LANG,
    // when set, still decides (see LoadLanguage).
    QString Language() const;
    void SetLanguage(const QString& code);
    QString Theme() const; // "dark" unless another was chosen
    void SetTheme(const QString& theme);
    // Whether closing the window says, once, that the program keeps running.
    bool TrayNotice() const;
    void SetTrayNotice(bool on);
    bool TrayNoticeShown() const;
    void SetTrayNoticeShown(bool shown);

    // Writes what was set; the error names the file.
    Status Save();
    QString FilePath() const { return settings_.fileName(); }

  private:
    QSettings settings_;
};

// $XDG_CONFIG_HOME (or ~/.config).
QString UserConfigFolder();

// Starting with the desktop: the XDG autostart entry
// $XDG_CONFIG_HOME/autostart/mousecfg.desktop, which starts this program
// with an argument, so that it sits in the tray.
QString AutostartFile();
bool AutostartEnabled();
// The entry for `program`, named `name`; `home` is MOUSECFG_HOME when the
// program runs on one (the entry then sets it too), else empty.
QString AutostartEntry(const QString& program, const QString& home, const QString& name);
// Writes the entry for the running program, or removes it.
Status SetAutostart(bool on, const QString& name);

} // namespace mousecfg
