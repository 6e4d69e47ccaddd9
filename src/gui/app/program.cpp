#include "app/program.h"

#include "app/app_settings.h"
#include "app/main_wnd.h"
#include "app/single_instance.h"
#include "common/program_folder.h"
#include "common/trace.h"
#include "uikit/language.h"
#include "uikit/skin_loader.h"

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <memory>

namespace mousecfg {
namespace {

// Only whether there are arguments matters; their length is traced.
int CommandLineLength(int argc, char** argv) {
    int length = 0;
    for (int i = 1; i < argc; ++i)
        length += static_cast<int>(std::strlen(argv[i])) + (i > 1 ? 1 : 0);
    return length;
}

// The user's language (with Qt's own texts in it) and theme; a theme that
// cannot be read leaves the dark one.
void PrepareLookAndLanguage(QApplication& app) {
    const AppSettings settings;
    const QString folder = QString::fromStdString(ProgramPath("Language").string());
    if (Status loaded = LoadLanguage(folder, settings.Language()); !loaded)
        DebugTrace("%s\r\n", loaded.error().c_str());
    if (Status translated = LoadToolkitTranslations(LanguageCode()); !translated)
        DebugTrace("%s\r\n", translated.error().c_str());
    Status themed = ApplyTheme(app, settings.Theme());
    if (!themed && settings.Theme() != QLatin1String(kDarkTheme)) {
        DebugTrace("%s\r\n", themed.error().c_str());
        themed = ApplyTheme(app);
    }
    if (!themed)
        DebugTrace("%s\r\n", themed.error().c_str());
}

} // namespace

int RunProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QStringLiteral("mousecfg"));

    SingleInstance instance;
    if (!instance.Acquire()) {
        std::fprintf(stderr, "mousecfg: %s\n",
                     instance.HandedOver()
                         ? "already running; that copy was asked to show its window"
                         : "already running and still starting; try again in a moment");
        return 1;
    }

    const int length = CommandLineLength(argc, argv);
    DebugTrace("ilen = %d\r\n", length);

    PrepareLookAndLanguage(app);

    // On the heap: the window holds records too large for the stack to carry.
    const auto window = std::make_unique<CMainWnd>();
    if (Status created = window->Create(QLatin1String(kMainWindowClassName)); !created) {
        ReportFatalSkinError(QString::fromStdString(created.error()));
        return 0;
    }
    // An empty argument is still an argument.
    window->ShowAtStart(argc <= 1);
    return QApplication::exec();
}

} // namespace mousecfg
