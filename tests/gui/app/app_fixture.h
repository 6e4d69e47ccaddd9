#pragma once
// The main window on a temporary program folder whose Torvane.so is the
// simulated mouse: a Data.ini of our own, the shipped skins, texts and
// factory profile, a trace of every call the mouse received, and scripted
// answers to every question and file dialog.

#include "app/main_wnd.h"
#include "common/trace.h"
#include "pagekit/setting_page.h"
#include "pagekit/user_dialogs.h"
#include "support/kit_fixture.h"
#include "support/scripted_dialogs.h"
#include "uikit/language.h"
#include "uikit/skin_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace mousecfg::testing {

// A page that keeps what the window hands it.
class RecordingPage final : public CSettingPage {
  public:
    bool builds_when_shown = false;
    int inits = 0;
    int reloads = 0;
    std::vector<DeviceEventOutcome> changes;
    std::vector<unsigned> messages;
    std::vector<QString> menu_commands;

    void InitPage() override { ++inits; }
    bool BuildsWhenShown() const override { return builds_when_shown; }
    void ReloadFromProfile() override { ++reloads; }
    void OnDeviceChange(const DeviceEventOutcome& outcome) override { changes.push_back(outcome); }
    bool HandleMessage(const WindowMessage& message) override {
        messages.push_back(message.msg);
        return true;
    }
    bool HandleMenuCommand(const QString& name) override {
        menu_commands.push_back(name);
        return true;
    }
};

struct MouseSetup {
    bool present = true;
    const char* firmware = "0102"; // the shipped expectation is 1.2
    bool firmware_check = true;
    bool real_pages = false;          // this build's pages instead of recording ones
    bool await_start_exchange = true; // Start returns when the mouse has answered
};

class AppFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        QDir home(home_.path());
        ASSERT_TRUE(home.mkpath(QStringLiteral("Data")));
        const QString src = QStringLiteral(MOUSECFG_SOURCE_DIR);
        const QString build = QStringLiteral(MOUSECFG_BUILD_HOME);
        ASSERT_TRUE(QFile::link(src + "/res", home.filePath("res")));
        ASSERT_TRUE(QFile::link(src + "/Language", home.filePath("Language")));
        ASSERT_TRUE(QFile::link(src + "/logo.png", home.filePath("logo.png")));
        // A link: the loader then finds the plug-in already loaded below, so
        // every test talks to the one simulated mouse, reset in between.
        ASSERT_TRUE(QFile::link(build + "/Torvane.so", home.filePath("Torvane.so")));
        ASSERT_TRUE(QFile::copy(build + "/Data/Default.pbin", home.filePath("Data/Default.pbin")));
        qputenv("MOUSECFG_HOME", home_.path().toUtf8());
        // The user's settings and autostart entry go to the scratch folder.
        qputenv("XDG_CONFIG_HOME", Path("config").toUtf8());
        qputenv("VMOUSE_TRACE", Path("trace.txt").toUtf8());
        qputenv("VMOUSE_KEY", ""); // our Data.ini has no link key
        qunsetenv("VMOUSE_CONTROL");
        qunsetenv("MOUSECFG_LANG");
        plugin_ = dlopen((build + "/Torvane.so").toUtf8().constData(), RTLD_NOW);
        ASSERT_NE(plugin_, nullptr) << dlerror();
        SetSkinFolders({});
        ASSERT_TRUE(LoadLanguage(home.filePath("Language")));
        SetTraceSink([this](const std::string& line) { trace_.push_back(line); });
    }

    void TearDown() override {
        window_.reset();
        // A window that ended the program asked the event loop to quit, which
        // would end every modal loop of the tests after it at once; a short
        // run of the application's loop clears the request.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
        SetTraceSink(nullptr);
        if (plugin_)
            dlclose(plugin_);
        qunsetenv("MOUSECFG_HOME");
        qunsetenv("XDG_CONFIG_HOME");
    }

    QString Path(const QString& relative) const { return QDir(home_.path()).filePath(relative); }

    void WriteDataIni(const MouseSetup& setup) {
        QFile ini(Path("Data.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(
            QStringLiteral(
                "[Default]\nVID=3A7C\nPID=51E2\nSensor=3335\nDistance=1\nDistance_Min=00\n"
                "Distance_Max=02\nDistance_Value=1,2,3,0,0,0,0,0\nVer_H=1\nVer_L=2\nUpdate=%1\n")
                .arg(setup.firmware_check ? 1 : 0)
                .toUtf8());
    }

    // Builds the window as the program does, on a mouse set up as asked.
    CMainWnd& Start(const MouseSetup& setup = {}) {
        WriteDataIni(setup);
        qputenv("VMOUSE_PRESENT", setup.present ? "1" : "0");
        qputenv("VMOUSE_FIRMWARE", setup.firmware);
        ResetMouse();
        SettingPages pages;
        if (!setup.real_pages) {
            for (auto& page : pages)
                page = std::make_unique<RecordingPage>();
            for (std::size_t i = 0; i < kPageCount; ++i) {
                pages_[i] = static_cast<RecordingPage*>(pages[i].get());
                pages_[i]->builds_when_shown = late_pages_.count(static_cast<PageId>(i)) != 0;
            }
        }
        window_ = std::make_unique<CMainWnd>(std::make_unique<ScriptedDialogs>(dialogs_),
                                             std::move(pages));
        const Status created = window_->Create(QStringLiteral("Mouse Driver"));
        EXPECT_TRUE(created) << (created ? "" : created.error());
        // The start's exchange with the mouse, and the firmware question.
        if (setup.await_start_exchange) {
            window_->WaitForDeviceExchange();
            QCoreApplication::processEvents();
        }
        return *window_;
    }

    void ResetMouse() {
        using Fn = void (*)();
        auto reset = reinterpret_cast<Fn>(dlsym(plugin_, "VMouse_Reset"));
        ASSERT_NE(reset, nullptr);
        QFile::remove(Path("trace.txt")); // before the mouse opens it again
        reset();
    }

    // A control command to the simulated mouse; its messages are then handled
    // (an arrival's exchange with the mouse to its end) and what they saved
    // is written.
    void Control(const char* line) {
        SendControl(line);
        if (window_)
            window_->WaitForDeviceExchange();
        QCoreApplication::processEvents();
        Settle();
    }

    // The command only, its messages handled as far as this thread goes.
    void SendControl(const char* line) {
        using Fn = int (*)(const char*);
        auto control = reinterpret_cast<Fn>(dlsym(plugin_, "VMouse_Control"));
        ASSERT_NE(control, nullptr);
        ASSERT_NE(control(line), 0) << line;
        QCoreApplication::processEvents();
    }

    // The stores are written in the background: this waits until every save
    // asked for is on the disk, and handles the message of one that failed.
    void Settle() {
        if (window_)
            window_->WaitForSaves();
        QCoreApplication::processEvents();
    }

    // The mouse's trace, one call per entry, without the time stamps.
    QStringList MouseCalls() const {
        QFile file(Path("trace.txt"));
        QStringList calls;
        if (!file.open(QIODevice::ReadOnly))
            return calls;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const qsizetype space = line.indexOf(' ');
            if (space > 0)
                calls << QString::fromLatin1(line.mid(space + 1));
        }
        return calls;
    }
    int CountCalls(const QString& prefix) const {
        int n = 0;
        for (const QString& call : MouseCalls())
            n += call.startsWith(prefix) ? 1 : 0;
        return n;
    }

    RecordingPage& Page(PageId id) { return *pages_[static_cast<std::size_t>(id)]; }
    std::vector<QString>& Asked() { return dialogs_->asked; }

    QTemporaryDir home_;
    void* plugin_ = nullptr;
    std::vector<std::string> trace_;
    std::shared_ptr<ScriptedDialogs::Shared> dialogs_ = std::make_shared<ScriptedDialogs::Shared>();
    std::array<RecordingPage*, kPageCount> pages_{};
    std::set<PageId> late_pages_; // pages that build when shown
    std::unique_ptr<CMainWnd> window_;
};

} // namespace mousecfg::testing
