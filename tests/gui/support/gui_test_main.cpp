// main() of the gui tests: one QApplication for the whole run. Offscreen
// tests force the offscreen platform so they never need a display; the
// end-to-end tests run on the display xvfb-run gives them.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QtMessageHandler g_default_handler = nullptr;

// The offscreen platform says so whenever a window is raised; that is noise.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains(QLatin1String("does not support raise()")))
        return;
    if (g_default_handler)
        g_default_handler(type, context, text);
}

} // namespace

int main(int argc, char** argv) {
#ifdef MOUSECFG_GUI_OFFSCREEN
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    // A download in a test never reaches the pointer settings of the desktop
    // the tests run on.
    qputenv("MOUSECFG_POINTER", "none");
#ifdef MOUSECFG_GUI_OFFSCREEN
    // The offscreen platform has no tray; the window tests are of a desktop
    // with one unless they say otherwise.
    if (!qEnvironmentVariableIsSet("MOUSECFG_TRAY"))
        qputenv("MOUSECFG_TRAY", "on");
#endif
    // Qt keeps a file dialog's last folder, history and layout in its own
    // settings file under the user's config folder: the tests' dialogs keep
    // theirs in a scratch folder, so a run never changes what the user's
    // dialogs show. (Qt fixes the folder at its first use: set it first.)
    const QTemporaryDir config;
    if (config.isValid())
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    ::testing::InitGoogleTest(&argc, argv);
    g_default_handler = qInstallMessageHandler(QuietHandler);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
