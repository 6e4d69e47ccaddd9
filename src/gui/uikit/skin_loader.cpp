#include "uikit/skin_loader.h"

#include "common/program_folder.h"
#include "common/trace.h"
#include "uikit/color_palette.h"
#include "uikit/controls.h"
#include "uikit/language.h"
#include "uikit/program_style.h"
#include "uikit/skin_image.h"
#include "uikit/skin_list.h"
#include "uikit/ui_reader.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPainter>
#include <QStyle>
#include <QSvgRenderer>
#include <QWidget>
#include <cstdio>
#include <optional>
#include <utility>

namespace mousecfg {
namespace {

QStringList& Folders() {
    static QStringList folders;
    return folders;
}

using Factory = QWidget* (*)(QWidget* parent);
struct CustomControl {
    const char* class_name;
    Factory make;
};
constexpr CustomControl kCustomControls[] = {
    {"COptionButton", [](QWidget* p) -> QWidget* { return new COptionButton(p); }},
    {"CColorButton", [](QWidget* p) -> QWidget* { return new CColorButton(p); }},
    {"CColorPalette", [](QWidget* p) -> QWidget* { return new CColorPalette(p); }},
    {"CBusyRing", [](QWidget* p) -> QWidget* { return new CBusyRing(p); }},
    {"CCoverLayer", [](QWidget* p) -> QWidget* { return new CCoverLayer(p); }},
    {"CList", [](QWidget* p) -> QWidget* { return new CList(p); }},
    {"CComboBox", [](QWidget* p) -> QWidget* { return new CComboBox(p); }},
};

// Collects the loader's warnings while one skin loads (UI thread only).
QStringList* g_warnings = nullptr;
QtMessageHandler g_previous_handler = nullptr;

void CollectWarning(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (g_warnings && type != QtDebugMsg && type != QtInfoMsg)
        g_warnings->append(text);
    else if (g_previous_handler)
        g_previous_handler(type, context, text);
}

struct Theme {
    QString name = QLatin1String(kDarkTheme);
    ColourMap colours;
};
Theme& CurrentThemeState() {
    static Theme theme;
    return theme;
}

// A skin's own style sheet as written, kept on the widget so that a theme
// chosen later starts from it again.
constexpr char kSkinSheetProperty[] = "mousecfgSkinSheet";

void ThemeSkinSheet(QWidget* widget, const ColourMap& colours) {
    QVariant written = widget->property(kSkinSheetProperty);
    if (!written.isValid()) {
        if (widget->styleSheet().isEmpty())
            return;
        written = widget->styleSheet();
        widget->setProperty(kSkinSheetProperty, written);
    }
    // Setting a sheet polishes the widget and its children again, so one
    // that the theme leaves as it is (the dark theme: all of them) is not set.
    const QString themed = MapColours(written.toString(), colours);
    if (themed != widget->styleSheet())
        widget->setStyleSheet(themed);
}

// A button's picture from an SVG file of the skin folder, drawn in the
// theme's colours (the file as it is for the dark theme).
constexpr char kSkinIconProperty[] = "mousecfgSkinIcon";

void ThemeSkinIcon(QWidget* widget, const ColourMap& colours) {
    auto* button = qobject_cast<QAbstractButton*>(widget);
    const QString path = widget->property(kSkinIconProperty).toString();
    if (!button || path.isEmpty())
        return;
    QFile file(path);
    if (colours.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        button->setIcon(QIcon(path));
        return;
    }
    QSvgRenderer renderer(MapColours(QString::fromUtf8(file.readAll()), colours).toUtf8());
    QIcon icon;
    for (const qreal scale : {1.0, 2.0}) {
        QPixmap picture(button->iconSize() * scale);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        renderer.render(&painter);
        painter.end();
        picture.setDevicePixelRatio(scale);
        icon.addPixmap(picture);
    }
    button->setIcon(icon);
}

// A picture a skin gives as the property "bkimage" (a file of the skin
// folders) is painted behind the control, and read from its file only when
// the control is first painted: a skin with many pictures of which few show
// at a time (the button page's highlighted mice) costs nothing until one does.
constexpr const char* kSkinPictureProperty = "bkimage";

// Widgets the theme addresses by their "skin" property draw a styled
// background even when they are plain QWidgets; skins' own sheets and
// pictures take the theme's colours.
void PrepareForTheme(QWidget* root, const QHash<QWidget*, QString>& icon_files) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        if (widget->property("skin").isValid())
            widget->setAttribute(Qt::WA_StyledBackground);
        if (const QString icon = icon_files.value(widget); !icon.isEmpty())
            widget->setProperty(kSkinIconProperty, icon);
        ThemeSkinSheet(widget, CurrentThemeState().colours);
        if (!CurrentThemeState().colours.isEmpty())
            ThemeSkinIcon(widget, CurrentThemeState().colours);
        if (const QVariant picture = widget->property(kSkinPictureProperty); picture.isValid())
            SetBkImage(widget, picture.toString());
    }
}

bool IsHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Whether a "#rrggbb" colour starts at `at` of `text`, not followed by a
// further hex digit.
bool IsColourAt(QStringView text, qsizetype at) {
    constexpr qsizetype kLength = 7;
    if (at + kLength > text.size() || text[at] != u'#')
        return false;
    for (qsizetype i = at + 1; i < at + kLength; ++i)
        if (!IsHexDigit(text[i]))
            return false;
    return at + kLength == text.size() || !IsHexDigit(text[at + kLength]);
}

// "#rrggbb -> #rrggbb", optionally followed by a "; comment", in lower case.
std::optional<std::pair<QString, QString>> ParseColourPair(QStringView line) {
    if (const qsizetype comment = line.indexOf(u';'); comment >= 0)
        line = line.left(comment);
    const qsizetype arrow = line.indexOf(u"->");
    if (arrow < 0)
        return std::nullopt;
    const QStringView from = line.left(arrow).trimmed();
    const QStringView to = line.mid(arrow + 2).trimmed();
    if (from.size() != 7 || to.size() != 7 || !IsColourAt(from, 0) || !IsColourAt(to, 0))
        return std::nullopt;
    return std::pair{from.toString().toLower(), to.toString().toLower()};
}

// A relative url() in a sheet names a file of the skin folder it came from:
// "url(x.png)" becomes "url(<folder>/x.png)"; absolute paths ("/", ":") and
// urls with a scheme ("file:") stay as written.
QString AnchorRelativeUrls(const QString& sheet, const QString& folder) {
    static constexpr QStringView kUrl = u"url(";
    QString anchored;
    qsizetype copied = 0;
    for (qsizetype at = sheet.indexOf(kUrl); at >= 0; at = sheet.indexOf(kUrl, at)) {
        at += kUrl.size();
        qsizetype letters = at;
        while (letters < sheet.size() && sheet[letters].unicode() < 0x80 &&
               sheet[letters].isLetter())
            ++letters;
        const bool has_scheme = letters > at && letters < sheet.size() && sheet[letters] == u':';
        if (at < sheet.size() && (sheet[at] == u'/' || sheet[at] == u':' || has_scheme))
            continue;
        anchored += QStringView(sheet).mid(copied, at - copied);
        anchored += folder;
        anchored += u'/';
        while (at < sheet.size() && sheet[at].isSpace())
            ++at;
        copied = at;
    }
    if (copied == 0)
        return sheet;
    anchored += QStringView(sheet).mid(copied);
    return anchored;
}

Result<QString> ReadSkinText(const QString& file) {
    const QString path = FindSkinFile(file);
    if (path.isEmpty())
        return Error{QStringLiteral("%1 not found in the skin folder").arg(file).toStdString()};
    QFile text(path);
    if (!text.open(QIODevice::ReadOnly | QIODevice::Text))
        return Error{QStringLiteral("%1: %2").arg(path, text.errorString()).toStdString()};
    return AnchorRelativeUrls(QString::fromUtf8(text.readAll()), QFileInfo(path).absolutePath());
}

} // namespace

void SetSkinFolders(QStringList folders) {
    Folders() = std::move(folders);
}

QStringList SkinFolders() {
    if (Folders().isEmpty())
        return {QString::fromStdString(ProgramPath("res").string())};
    return Folders();
}

QString FindSkinFile(const QString& file) {
    if (QFileInfo(file).isAbsolute())
        return QFileInfo::exists(file) ? file : QString();
    for (const QString& folder : SkinFolders()) {
        const QString path = QDir(folder).filePath(file);
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

QString SkinUiName(const QString& skin_file) {
    if (skin_file.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive))
        return skin_file.chopped(4) + QStringLiteral(".ui");
    return skin_file;
}

namespace {

// Our own controls by the class names skins give them; the reader makes
// Qt's widgets itself.
QWidget* MakeSkinControl(const QString& class_name, QWidget* parent) {
    for (const CustomControl& control : kCustomControls)
        if (class_name == QLatin1String(control.class_name))
            return control.make(parent);
    return nullptr;
}

} // namespace

Result<QWidget*> LoadSkin(const QString& skin_file, QWidget* parent, QStringList* warnings) {
    const QString name = SkinUiName(skin_file);
    const QString path = FindSkinFile(name);
    if (path.isEmpty())
        return Error{QStringLiteral("skin file %1 not found in %2")
                         .arg(name, SkinFolders().join(u", "))
                         .toStdString()};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error{
            QStringLiteral("skin file %1: %2").arg(path, file.errorString()).toStdString()};

    QStringList collected;
    g_warnings = &collected; // Qt's own warnings while the widgets are made
    g_previous_handler = qInstallMessageHandler(CollectWarning);
    const QDir folder = QFileInfo(path).absoluteDir();
    QHash<QWidget*, QString> icon_files; // SVG pictures, drawn in the theme's colours
    const UiReadHooks hooks{&MakeSkinControl,
                            [&icon_files](QWidget* widget, const QString& picture) {
                                if (picture.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive))
                                    icon_files.insert(widget, picture);
                            }};
    auto read = ReadUi(file.readAll(), parent, folder, hooks, collected);
    qInstallMessageHandler(g_previous_handler);
    g_warnings = nullptr;

    if (!read)
        return Error{QStringLiteral("skin file %1 is broken: %2")
                         .arg(path, QString::fromStdString(read.error()))
                         .toStdString()};
    QWidget* root = *read;
    if (warnings)
        *warnings = collected;
    for (const QString& warning : collected)
        DebugTrace("skin %s: %s\r\n", qPrintable(path), qPrintable(warning));
    root->setWindowFlags(Qt::Widget); // a QDialog root must not become a window of its own
    PrepareForTheme(root, icon_files);
    ResolveSkinTexts(root);
    return root;
}

QStringList ThemeNames() {
    QStringList names{QLatin1String(kDarkTheme)};
    for (const QString& folder : SkinFolders())
        for (const QString& file :
             QDir(folder).entryList({QStringLiteral("theme_*.colors")}, QDir::Files, QDir::Name))
            if (const QString name = file.mid(6).chopped(7); !names.contains(name))
                names << name;
    return names;
}

Result<ColourMap> ThemeColourMap(const QString& theme) {
    if (theme == QLatin1String(kDarkTheme))
        return ColourMap{};
    const QString file = QStringLiteral("theme_%1.colors").arg(theme);
    auto text = ReadSkinText(file);
    if (!text)
        return Error{text.error()};
    ColourMap colours;
    const QStringList lines = text->split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        const auto pair = ParseColourPair(line);
        if (!pair)
            return Error{QStringLiteral("%1 line %2: not \"#rrggbb -> #rrggbb\": %3")
                             .arg(file)
                             .arg(i + 1)
                             .arg(line)
                             .toStdString()};
        colours.insert(pair->first, pair->second);
    }
    return colours;
}

QString MapColours(const QString& sheet, const ColourMap& colours) {
    if (colours.isEmpty())
        return sheet;
    QString mapped;
    qsizetype copied = 0;
    for (qsizetype at = sheet.indexOf(u'#'); at >= 0; at = sheet.indexOf(u'#', at + 1)) {
        if (!IsColourAt(sheet, at))
            continue;
        const QString colour = sheet.mid(at, 7);
        mapped += QStringView(sheet).mid(copied, at - copied);
        mapped += colours.value(colour.toLower(), colour);
        copied = at + 7;
    }
    mapped += QStringView(sheet).mid(copied);
    return mapped;
}

Result<QString> ThemeStyleSheet(const QString& theme) {
    auto base = ReadSkinText(QStringLiteral("theme.qss"));
    if (!base || theme == QLatin1String(kDarkTheme))
        return base;
    auto colours = ThemeColourMap(theme);
    if (!colours)
        return Error{colours.error()};
    auto own = ReadSkinText(QStringLiteral("theme_%1.qss").arg(theme));
    if (!own)
        return Error{own.error()};
    return MapColours(*base, *colours) + QLatin1Char('\n') + *own;
}

QFont ProgramFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(9);
    return font;
}

Status ApplyTheme(QApplication& app, const QString& theme) {
    auto colours = ThemeColourMap(theme);
    if (!colours)
        return Error{colours.error()};
    auto sheet = ThemeStyleSheet(theme);
    if (!sheet)
        return Error{sheet.error()};
    CurrentThemeState() = {theme, *colours};
    // The text font is the application's rather than a sheet rule's: a rule
    // matching every widget makes Qt give each one a font of its own as it is
    // styled (a fifth of the time Qt's file dialog takes to be made).
    if (const QFont font = ProgramFont(); app.font() != font)
        app.setFont(font);
    // A new style object would polish every widget once more: set it once.
    // (Once a sheet is set, the application's style is Qt's style sheet style,
    // with ours as its child.)
    QStyle* style = app.style();
    if (!qobject_cast<ProgramStyle*>(style) &&
        !style->findChild<ProgramStyle*>(QString(), Qt::FindDirectChildrenOnly))
        app.setStyle(new ProgramStyle);
    app.setStyleSheet(*sheet);
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->property(kSkinSheetProperty).isValid())
            ThemeSkinSheet(widget, *colours);
        ThemeSkinIcon(widget, *colours);
    }
    return {};
}

QString CurrentTheme() {
    return CurrentThemeState().name;
}

void ReportFatalSkinError(const QString& text) {
    std::fprintf(stderr, "mousecfg: %s\n", qPrintable(text));
    DebugTrace("%s\r\n", qPrintable(text));
    const QString platform = QGuiApplication::platformName();
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) && platform != u"offscreen" &&
        platform != u"minimal")
        QMessageBox::critical(nullptr, QStringLiteral("mousecfg"), text);
}

} // namespace mousecfg
