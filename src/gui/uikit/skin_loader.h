#pragma once
// Skins: window layouts are Qt Designer .ui files in the skin folder (P/res).
// A window asks for its skin by the name it has always had ("msg.xml"); the
// file read is the .ui of the same stem ("msg.ui"). Controls are found by
// objectName. Our own controls (controls.h, color_palette.h, skin_list.h) are
// created from their class names in the .ui; ui_reader.h reads the file.

#include "common/result.h"

#include <QFont>
#include <QHash>
#include <QString>
#include <QStringList>

class QApplication;
class QWidget;

namespace mousecfg {

// Where skin files are looked up, first hit wins. Default: P/res.
void SetSkinFolders(QStringList folders);
QStringList SkinFolders();

// The path of a skin file in the skin folders, empty when none holds it.
QString FindSkinFile(const QString& file);
// "msg.xml" -> "msg.ui"; other names unchanged.
QString SkinUiName(const QString& skin_file);

// Loads a window or item skin under `parent`, with language keys resolved.
// Fails with a message naming the file when it is missing or broken. Warnings
// of the loader (an unknown class, a bad property) are returned in `warnings`
// when given, else traced.
Result<QWidget*> LoadSkin(const QString& skin_file, QWidget* parent,
                          QStringList* warnings = nullptr);

// Themes. "dark" is theme.qss of the skin folders, with the skins' own style
// sheets as written. Another theme <name> is theme.qss and every skin's own
// sheet with their colours exchanged through theme_<name>.colors
// ("#121419 -> #f4f5f8" a line, ";" starts a comment), followed by the
// theme's own rules in theme_<name>.qss. A colour the file does not name
// stays as it is.
inline constexpr char kDarkTheme[] = "dark";
QStringList ThemeNames();
// Applies `theme` to the application and to every skinned window already
// built; later skins load in it. Fails, naming the file, on a missing or
// broken theme file, and then the look stays as it was.
Status ApplyTheme(QApplication& app, const QString& theme = QLatin1String(kDarkTheme));
QString CurrentTheme();
// The font text is written in unless a sheet says otherwise (ApplyTheme makes
// it the application's).
QFont ProgramFont();
// The pieces ApplyTheme puts together, for checks of a theme's colours.
using ColourMap = QHash<QString, QString>; // "#rrggbb" -> "#rrggbb", lower case
Result<ColourMap> ThemeColourMap(const QString& theme);
QString MapColours(const QString& sheet, const ColourMap& colours);
Result<QString> ThemeStyleSheet(const QString& theme);

// Tells the user, on stderr and (with a display) in a plain message box,
// that a skin could not be loaded. The caller then ends the program.
void ReportFatalSkinError(const QString& text);

} // namespace mousecfg
