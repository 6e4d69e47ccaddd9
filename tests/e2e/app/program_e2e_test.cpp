// The program as real processes on a real X server with a system tray
// (run-under-xvfb): the second start, tray clicks made with the real pointer,
// and ending from the tray menu. The mouse is the simulated one, present or
// not; windows are found by their titles with xdotool and xwininfo.

#include "common/name_text.h"
#include "model/profile_defaults.h"
#include "model/store_files.h"
#include "support/kit_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

namespace mousecfg::testing {
namespace {

constexpr int kStartMs = 15000;
// What starting a process and loading Qt may take on a busy machine, on top
// of what the program itself spends.
constexpr int kProcessStartMs = 1500;

// run-under-xvfb starts a tray unless MOUSECFG_E2E_TRAY=0.
bool TrayExpected() {
    return qgetenv("MOUSECFG_E2E_TRAY") != "0";
}

QString RunTool(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// Visible top-level windows whose title matches `title` (a regex).
int VisibleWindows(const QString& title) {
    return static_cast<int>(RunTool("xdotool", {"search", "--onlyvisible", "--name", title})
                                .split('\n', Qt::SkipEmptyParts)
                                .size());
}

struct XWindow {
    QString id;
    QRect geometry; // absolute
};

// The program's windows titled "mousecfg" that are mapped: the tray icon
// (docked in the tray's panel) and pop-up menus.
QList<XWindow> ProgramWindowsNamedAfterIt() {
    static const QRegularExpression line(
        R"((0x[0-9a-f]+) "mousecfg": \("mousecfg" "mousecfg"\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+))");
    QList<XWindow> windows;
    for (const QString& text : RunTool("xwininfo", {"-root", "-tree"}).split('\n')) {
        const auto m = line.match(text);
        if (!m.hasMatch())
            continue;
        if (!RunTool("xwininfo", {"-id", m.captured(1)}).contains("IsViewable"))
            continue;
        windows.append({m.captured(1), QRect(m.captured(4).toInt(), m.captured(5).toInt(),
                                             m.captured(2).toInt(), m.captured(3).toInt())});
    }
    return windows;
}

// The tray icon is the small one in the panel at the top of the screen.
std::optional<QPoint> TrayIconCenter() {
    for (const XWindow& w : ProgramWindowsNamedAfterIt())
        if (w.geometry.height() <= 40 && w.geometry.top() < 40)
            return w.geometry.center();
    return std::nullopt;
}

QStringList MenuIds() {
    QStringList ids;
    for (const XWindow& w : ProgramWindowsNamedAfterIt())
        if (w.geometry.height() > 40)
            ids << w.id;
    return ids;
}
int OpenMenus() {
    return static_cast<int>(MenuIds().size());
}

// A process that already ended counts as finished (waitForFinished says no).
bool Ends(QProcess& process) {
    return process.state() == QProcess::NotRunning || process.waitForFinished(kStartMs);
}

void Click(QPoint at, int button) {
    ASSERT_EQ(
        QProcess::execute("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()),
                                      "click", QString::number(button)}),
        0);
    QTest::qWait(QApplication::doubleClickInterval() + 200);
}

// Clicks `at` (window coordinates) in the visible window titled `title`.
void ClickInWindow(const QString& title, QPoint at) {
    const QString id =
        RunTool("xdotool", {"search", "--onlyvisible", "--name", title}).section('\n', 0, 0);
    ASSERT_FALSE(id.isEmpty()) << title.toStdString();
    ASSERT_EQ(QProcess::execute("xdotool", {"mousemove", "--window", id, QString::number(at.x()),
                                            QString::number(at.y()), "click", "1"}),
              0);
    QTest::qWait(300);
}

// "ok_btn" of the message box, as msg.ui lays it out (420 x 214).
const QPoint kMsgOk{348, 178};

void Key(const QStringList& keys) {
    ASSERT_EQ(QProcess::execute("xdotool", QStringList{"key"} + keys), 0);
    QTest::qWait(300);
}

class ProgramE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        // A program started before the tray is up would rightly take the
        // desktop for one without a tray.
        if (TrayExpected()) {
            ASSERT_TRUE(WaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, kStartMs))
                << "no system tray";
        }
        ASSERT_TRUE(scratch_.isValid());
        const QString build = QStringLiteral(MOUSECFG_BUILD_HOME);
        QDir home(Home());
        ASSERT_TRUE(home.mkpath("Data"));
        for (const char* entry : {"res", "Language", "logo.png", "Torvane.so"})
            ASSERT_TRUE(QFile::link(build + "/" + entry, home.filePath(entry)));
        ASSERT_TRUE(QFile::copy(build + "/Data.ini", home.filePath("Data.ini")));
        ASSERT_TRUE(QFile::copy(build + "/Data/Default.pbin", home.filePath("Data/Default.pbin")));
    }
    void TearDown() override {
        for (auto& process : processes_) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(3000);
            }
        }
    }
    QString Home() const { return scratch_.filePath("home"); }

    // Starts mousecfg on the scratch folder; the socket that makes it the
    // only copy lives in the scratch folder too.
    QProcess& Start(bool present, const QStringList& args = {}) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MOUSECFG_HOME", Home());
        env.insert("TMPDIR", scratch_.path());
        env.insert("XDG_CONFIG_HOME", scratch_.filePath("config")); // the program's own settings
        env.insert("VMOUSE_PRESENT", present ? "1" : "0");
        env.insert("MOUSECFG_DEBUG", "1");
        process->setProcessEnvironment(env);
        process->setProgram(QStringLiteral(MOUSECFG_BUILD_HOME "/mousecfg"));
        process->setArguments(args);
        process->start();
        EXPECT_TRUE(process->waitForStarted(kStartMs));
        processes_.push_back(std::move(process));
        return *processes_.back();
    }
    // Waits until a started copy has finished its start-up.
    bool Ready(QProcess& process) {
        QByteArray seen;
        return WaitFor(
            [&] {
                seen += process.readAllStandardError();
                return seen.contains("initwindow success");
            },
            kStartMs);
    }

    QTemporaryDir scratch_;
    std::vector<std::unique_ptr<QProcess>> processes_;
};

TEST_F(ProgramE2E, ASecondStartEndsWithOneAndBringsTheFirstForward) {
    // With the mouse: the first copy, started hidden, shows its window.
    QProcess& first = Start(true, {"--tray"});
    ASSERT_TRUE(Ready(first));
    EXPECT_EQ(VisibleWindows("^Gaming Mouse Settings$"), 0);
    QProcess& second = Start(true);
    ASSERT_TRUE(Ends(second));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(WaitFor([] { return VisibleWindows("^Gaming Mouse Settings$") == 1; }, 5000));
    EXPECT_EQ(first.state(), QProcess::Running);
}

// Any argument, even an empty one, starts the program in the tray.
TEST_F(ProgramE2E, AnEmptyArgumentStillStartsInTheTray) {
    QProcess& program = Start(true, {""});
    ASSERT_TRUE(Ready(program));
    QTest::qWait(500);
    EXPECT_EQ(VisibleWindows("^Gaming Mouse Settings$"), 0);
}

TEST_F(ProgramE2E, ASocketLeftByACrashedCopyDoesNotBlockTheNextStart) {
    QProcess& crashed = Start(true, {"--tray"});
    ASSERT_TRUE(Ready(crashed));
    ::kill(static_cast<pid_t>(crashed.processId()), SIGKILL);
    ASSERT_TRUE(crashed.waitForFinished(kStartMs));
    QProcess& next = Start(true);
    ASSERT_TRUE(Ready(next));
    EXPECT_EQ(next.state(), QProcess::Running);
    EXPECT_TRUE(WaitFor([] { return VisibleWindows("^Gaming Mouse Settings$") == 1; }, 5000));
    // And it is the one copy now: a further start hands over and ends.
    QProcess& third = Start(true);
    ASSERT_TRUE(Ends(third));
    EXPECT_EQ(third.exitCode(), 1);
}

// The later copies never wait for the message box the first one shows: each
// ends within a second, says why, and the one box stays until it is answered.
TEST_F(ProgramE2E, ASecondStartWithoutTheMouseGetsTheNoDeviceMessage) {
    QProcess& first = Start(false);
    ASSERT_TRUE(Ready(first));
    EXPECT_EQ(VisibleWindows("^Gaming Mouse Settings$"), 0); // no mouse: in the tray
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "the start that brings the box" : "a start while it is up");
        QElapsedTimer clock;
        clock.start();
        QProcess& later = Start(false);
        ASSERT_TRUE(later.waitForFinished(kStartMs));
        EXPECT_EQ(later.exitCode(), 1);
        EXPECT_LT(clock.elapsed(), 1000 + kProcessStartMs);
        EXPECT_TRUE(later.readAllStandardError().contains("mousecfg: already running"));
        ASSERT_TRUE(WaitFor([] { return VisibleWindows("^MsgWnd$") == 1; }, kStartMs));
    }
    ClickInWindow("^MsgWnd$", kMsgOk);
    ASSERT_TRUE(WaitFor([] { return VisibleWindows("^MsgWnd$") == 0; }, 5000));
    EXPECT_EQ(first.state(), QProcess::Running);
}

// The second copy goes away (killed, or ended on its own) while the first
// still shows the message: the first copy closes the box and keeps running.
TEST_F(ProgramE2E, ASecondStartThatDiesWhileWaitingLeavesTheFirstRunning) {
    QProcess& first = Start(false);
    ASSERT_TRUE(Ready(first));
    QProcess& second = Start(false);
    ASSERT_TRUE(WaitFor([] { return VisibleWindows("^MsgWnd$") == 1; }, kStartMs));
    second.kill();
    ASSERT_TRUE(Ends(second));
    QTest::qWait(300);
    ClickInWindow("^MsgWnd$", kMsgOk);
    ASSERT_TRUE(WaitFor([] { return VisibleWindows("^MsgWnd$") == 0; }, 5000));
    QTest::qWait(300);
    EXPECT_EQ(first.state(), QProcess::Running);
    QProcess& third = Start(false);
    ASSERT_TRUE(WaitFor([] { return VisibleWindows("^MsgWnd$") == 1; }, kStartMs));
    ClickInWindow("^MsgWnd$", kMsgOk);
    ASSERT_TRUE(Ends(third));
    EXPECT_EQ(third.exitCode(), 1);
}

// The tray menu lists the profiles; choosing one makes it current and sends
// it to the mouse, which the stores then record.
TEST_F(ProgramE2E, ATrayMenuProfileIsSelectedAndApplied) {
    const StoreFiles store((Home() + "/Data").toStdString());
    std::vector<ProfileRecord> profiles(2, MakeDefaultRecord(3335));
    WriteName(profiles[0].profile_name, u"Office");
    WriteName(profiles[1].profile_name, u"Game");
    ASSERT_TRUE(store.SaveProfiles(profiles).ok());
    ASSERT_TRUE(store.SaveCurrentIndex({.current_profile_index = 1}).ok());
    QProcess& program = Start(true, {"--tray"});
    ASSERT_TRUE(Ready(program));
    std::optional<QPoint> icon;
    ASSERT_TRUE(WaitFor([&] { return (icon = TrayIconCenter()).has_value(); }, kStartMs));
    Click(*icon, 3);
    ASSERT_TRUE(WaitFor([] { return OpenMenus() == 1; }, 5000));
    // "configuration", then the profiles' sub-menu: its first entry, Office.
    Key({"Down", "Down", "Right", "Return"});
    EXPECT_TRUE(WaitFor(
        [&] { return store.LoadAll(3335, u"Profile").index.current_profile_index == 0; }, 10000));
    EXPECT_EQ(program.state(), QProcess::Running);
}

TEST_F(ProgramE2E, TrayClicksShowOneMessageAndOneMenuAndExitEndsTheProgram) {
    QProcess& program = Start(false);
    ASSERT_TRUE(Ready(program));
    std::optional<QPoint> icon;
    ASSERT_TRUE(WaitFor([&] { return (icon = TrayIconCenter()).has_value(); }, kStartMs))
        << "icon never docked";

    Click(*icon, 1);
    ASSERT_TRUE(WaitFor([] { return VisibleWindows("^MsgWnd$") == 1; }, 5000));
    Click(*icon, 1); // while it is open: nothing more
    EXPECT_EQ(VisibleWindows("^MsgWnd$"), 1);
    ClickInWindow("^MsgWnd$", kMsgOk);
    ASSERT_TRUE(WaitFor([] { return VisibleWindows("^MsgWnd$") == 0; }, 5000));

    // A right click opens the menu; another replaces it with a new one.
    Click(*icon, 3);
    ASSERT_TRUE(WaitFor([] { return OpenMenus() == 1; }, 5000));
    const QString first_menu = MenuIds().value(0);
    Click(*icon, 3);
    ASSERT_TRUE(
        WaitFor([&] { return OpenMenus() == 1 && MenuIds().value(0) != first_menu; }, 5000));
    QTest::qWait(300);
    EXPECT_EQ(OpenMenus(), 1);

    Key({"Up", "Return"}); // "exit", the last entry
    ASSERT_TRUE(Ends(program));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

// Run with and without a tray (ctest runs this test a second time with no
// tray): a start meant for the tray shows the window where there is none;
// the close button then ends the program, and so does the title bar's menu.
TEST_F(ProgramE2E, AStartForTheTrayAndTheCloseButtonWithAndWithoutATray) {
    const QString title = QStringLiteral("^Gaming Mouse Settings$");
    const QPoint close_button{768, 24};
    const QPoint caption{400, 24};
    QProcess& program = Start(true, {"--tray"});
    ASSERT_TRUE(Ready(program));
    QTest::qWait(500);
    if (TrayExpected()) {
        EXPECT_EQ(VisibleWindows(title), 0);
        QProcess& second = Start(true);
        ASSERT_TRUE(Ends(second));
        ASSERT_TRUE(WaitFor([&] { return VisibleWindows(title) == 1; }, 5000));
        ClickInWindow(title, close_button);
        EXPECT_TRUE(WaitFor([&] { return VisibleWindows(title) == 0; }, 5000));
        EXPECT_EQ(program.state(), QProcess::Running);
        return;
    }
    ASSERT_TRUE(WaitFor([&] { return VisibleWindows(title) == 1; }, 5000));
    ClickInWindow(title, close_button);
    ASSERT_TRUE(Ends(program));
    EXPECT_EQ(program.exitCode(), 0);

    QProcess& again = Start(true, {"--tray"});
    ASSERT_TRUE(Ready(again));
    ASSERT_TRUE(WaitFor([&] { return VisibleWindows(title) == 1; }, 5000));
    const QString id =
        RunTool("xdotool", {"search", "--onlyvisible", "--name", title}).section('\n', 0, 0);
    ASSERT_EQ(
        QProcess::execute("xdotool", {"mousemove", "--window", id, QString::number(caption.x()),
                                      QString::number(caption.y()), "click", "3"}),
        0);
    // No tray icon here: the one window named after the program is the menu.
    ASSERT_TRUE(WaitFor([] { return ProgramWindowsNamedAfterIt().size() == 1; }, 5000));
    Key({"Down", "Return"}); // "exit", its one entry
    ASSERT_TRUE(Ends(again));
    EXPECT_EQ(again.exitCode(), 0);
}

} // namespace
} // namespace mousecfg::testing
