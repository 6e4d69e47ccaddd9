/*
 * Keeps the program's own settings in an INI file under the user's config folder, and writes or
 * removes the desktop autostart entry that starts it in the tray. Each getter reads its key with a
 * default, so a missing file or key gives "en", the dark theme, the notice on and not yet shown.
 * Setters change QSettings only, until Save makes the folder and syncs. SetAutostart builds the
 * entry's text through AutostartEntry and writes it atomically.
 */
#include "app/app_settings.h"

#include "uikit/skin_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace mousecfg {
namespace {

constexpr char kLanguageKey[] = "language";
constexpr char kThemeKey[] = "theme";
constexpr char kTrayNoticeKey[] = "trayNotice";
constexpr char kTrayNoticeShownKey[] = "trayNoticeShown";

QString SettingsFile() {
    return QDir(UserConfigFolder()).filePath(QStringLiteral("mousecfg/mousecfg.conf"));
}

// One argument of an Exec line: quoted when it holds anything the desktop
// would read as more than text, with the escapes the desktop entry format
// asks for inside quotes and then in every string value.
QString ExecArgument(const QString& argument) {
    // These are characters a shell or the desktop's Exec parser reads specially; an argument
    // holding any of them, or an empty one, is quoted.
    static const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    const bool plain =
        !argument.isEmpty() && std::none_of(argument.begin(), argument.end(),
                                            [](QChar c) { return kReserved.contains(c); });
    QString quoted = argument;
    if (!plain) {
        QString inner;
        for (const QChar c : argument) {
            // Inside quotes these four are backslash-escaped, and then every backslash is doubled
            // for the string-value level, so a"b becomes "a\\"b" in the file.
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                inner += u'\\';
            inner += c;
        }
        quoted = u'"' + inner.replace(u'\\', QStringLiteral("\\\\")) + u'"';
    }
    // A bare % would start a field code, so it is doubled in plain and quoted arguments alike: 50%
    // becomes 50%%.
    return quoted.replace(u'%', QStringLiteral("%%"));
}

// A single-line string value.
QString EntryValue(QString text) {
    // Doubling backslashes and turning line breaks into spaces keeps a name from ending the Name=
    // line or starting another key.
    return text.replace(u'\\', QStringLiteral("\\\\")).replace(u'\n', u' ').replace(u'\r', u' ');
}

} // namespace

QString UserConfigFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

AppSettings::AppSettings() : settings_(SettingsFile(), QSettings::IniFormat) {}

QString AppSettings::Language() const {
    return settings_.value(QLatin1String(kLanguageKey), QStringLiteral("en")).toString();
}

void AppSettings::SetLanguage(const QString& code) {
    settings_.setValue(QLatin1String(kLanguageKey), code);
}

QString AppSettings::Theme() const {
    return settings_.value(QLatin1String(kThemeKey), QLatin1String(kDarkTheme)).toString();
}

void AppSettings::SetTheme(const QString& theme) {
    settings_.setValue(QLatin1String(kThemeKey), theme);
}

bool AppSettings::TrayNotice() const {
    return settings_.value(QLatin1String(kTrayNoticeKey), true).toBool();
}

void AppSettings::SetTrayNotice(bool on) {
    settings_.setValue(QLatin1String(kTrayNoticeKey), on);
}

bool AppSettings::TrayNoticeShown() const {
    return settings_.value(QLatin1String(kTrayNoticeShownKey), false).toBool();
}

void AppSettings::SetTrayNoticeShown(bool shown) {
    settings_.setValue(QLatin1String(kTrayNoticeShownKey), shown);
}

Status AppSettings::Save() {
    // The folder is made first so the sync has somewhere to write; sync reports its outcome only
    // through status().
    QDir().mkpath(QFileInfo(settings_.fileName()).absolutePath());
    settings_.sync();
    if (settings_.status() != QSettings::NoError)
        return Error{
            QStringLiteral("%1 could not be written").arg(settings_.fileName()).toStdString()};
    return {};
}

QString AutostartFile() {
    return QDir(UserConfigFolder()).filePath(QStringLiteral("autostart/mousecfg.desktop"));
}

bool AutostartEnabled() {
    return QFileInfo::exists(AutostartFile());
}

QString AutostartEntry(const QString& program, const QString& home, const QString& name) {
    QString exec;
    // The entry passes MOUSECFG_HOME through env, so the autostarted copy uses this copy's home;
    // --tray is always added.
    if (!home.isEmpty())
        exec = QStringLiteral("env MOUSECFG_HOME=%1 ").arg(ExecArgument(home));
    exec += ExecArgument(program) + QStringLiteral(" --tray");
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(EntryValue(name), exec);
}

Status SetAutostart(bool on, const QString& name) {
    const QString file = AutostartFile();
    if (!on) {
        // Turning autostart off when there is no entry is not an error; only a failed removal is.
        if (QFileInfo::exists(file) && !QFile::remove(file))
            return Error{QStringLiteral("%1 could not be removed").arg(file).toStdString()};
        return {};
    }
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile entry(file);
    const QString home = qEnvironmentVariable("MOUSECFG_HOME");
    const QString program = QCoreApplication::applicationFilePath();
    // QSaveFile replaces the entry only on commit, so a failed write leaves any earlier entry as
    // it was. Home is made absolute so the entry does not depend on this process's working folder.
    if (!entry.open(QIODevice::WriteOnly) ||
        entry.write(
            AutostartEntry(program, home.isEmpty() ? QString() : QDir(home).absolutePath(), name)
                .toUtf8()) < 0 ||
        !entry.commit())
        return Error{QStringLiteral("%1: %2").arg(file, entry.errorString()).toStdString()};
    return {};
}

} // namespace mousecfg
