#include "uikit/skin_loader.h"

#include "common/program_folder.h"
#include "common/trace.h"
#include "uikit/color_palette.h"
#include "uikit/controls.h"
#include "uikit/language.h"
#include "uikit/skin_image.h"
#include "uikit/skin_list.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>
#include <cstdio>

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

constexpr const char* kSkinPictureProperty = "bkimage";

// Widgets the theme addresses by their "skin" property draw a styled
// background even when they are plain QWidgets.
//
// A picture a skin gives as the property "bkimage" (a file of the skin
// folders) is painted behind the control, and read from its file only when
// the control is first painted: a skin with many pictures of which few show
// at a time (the button page's highlighted mice) costs nothing until one does.
void PrepareForTheme(QWidget* root) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        if (widget->property("skin").isValid())
            widget->setAttribute(Qt::WA_StyledBackground);
        if (const QVariant picture = widget->property(kSkinPictureProperty); picture.isValid())
            SetBkImage(widget, picture.toString());
    }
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

SkinLoader::SkinLoader(QObject* parent) : QUiLoader(parent) {}

QWidget* SkinLoader::createWidget(const QString& class_name, QWidget* parent, const QString& name) {
    for (const CustomControl& control : kCustomControls) {
        if (class_name == QLatin1String(control.class_name)) {
            QWidget* widget = control.make(parent);
            widget->setObjectName(name);
            return widget;
        }
    }
    return QUiLoader::createWidget(class_name, parent, name);
}

QStringList SkinLoader::CustomClassNames() {
    QStringList names;
    for (const CustomControl& control : kCustomControls)
        names << QLatin1String(control.class_name);
    return names;
}

namespace {

// One loader for every skin, made at the first. Skins use Qt's own widgets
// and the controls above, never a designer plug-in, so the loader is made
// while Qt's library paths are empty: a loader otherwise loads every designer
// plug-in installed on the machine (and the libraries they pull in, a whole
// second UI toolkit among them) when it is made, which each start and each
// dialog paid for.
SkinLoader& SharedLoader() {
    static QPointer<SkinLoader> loader;
    if (!loader) {
        const QStringList library_paths = QCoreApplication::libraryPaths();
        QCoreApplication::setLibraryPaths({});
        loader = new SkinLoader(QCoreApplication::instance());
        QCoreApplication::setLibraryPaths(library_paths);
    }
    return *loader;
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
    g_warnings = &collected;
    g_previous_handler = qInstallMessageHandler(CollectWarning);
    SkinLoader& loader = SharedLoader();
    loader.setWorkingDirectory(QFileInfo(path).absoluteDir());
    QWidget* root = loader.load(&file, parent);
    qInstallMessageHandler(g_previous_handler);
    g_warnings = nullptr;

    if (!root) {
        const QString reason =
            loader.errorString().isEmpty() ? collected.join(u"; ") : loader.errorString();
        return Error{QStringLiteral("skin file %1 is broken: %2").arg(path, reason).toStdString()};
    }
    if (warnings)
        *warnings = collected;
    for (const QString& warning : collected)
        DebugTrace("skin %s: %s\r\n", qPrintable(path), qPrintable(warning));
    root->setWindowFlags(Qt::Widget); // a QDialog root must not become a window of its own
    PrepareForTheme(root);
    ResolveSkinTexts(root);
    return root;
}

Status ApplyTheme(QApplication& app) {
    const QString path = FindSkinFile(QStringLiteral("theme.qss"));
    if (path.isEmpty())
        return Error{"theme.qss not found in the skin folder"};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return Error{QStringLiteral("%1: %2").arg(path, file.errorString()).toStdString()};
    app.setStyle(QStringLiteral("Fusion"));
    // A relative url() in the sheet names a file of the skin folder it came from.
    QString sheet = QString::fromUtf8(file.readAll());
    static const QRegularExpression relative_url(QStringLiteral(R"(url\((?![/:]|[A-Za-z]+:)\s*)"));
    sheet.replace(relative_url, QStringLiteral("url(%1/").arg(QFileInfo(path).absolutePath()));
    app.setStyleSheet(sheet);
    return {};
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
