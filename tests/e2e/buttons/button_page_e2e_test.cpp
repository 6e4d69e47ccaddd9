// The button page end to end: the program on the simulated mouse under a real
// X server with the input-hook plug-in, slots clicked with the real pointer,
// items picked from the action menu with the keyboard (one of them the key
// combination, its key caught by the hook), Apply clicked, and the new codes
// found in the mouse's key table (its state file) and in the saved profile.

#include "model/profile_record.h"
#include "model/record_file.h"
#include "support/kit_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace mousecfg::testing {
namespace {

constexpr int kStartMs = 15000;

// Where things lie in the window (main.ui, buttonpage.ui): the page's
// container starts at (240, 112); slot control 6 ("button6_btn", office
// button 6) at (42, 262) in it, 148 x 32, and slot 7 40 pixels below;
// "btn_apply" at (20, 510), 180 x 44.
const QPoint kSlot6{240 + 42 + 74, 112 + 262 + 16};
const QPoint kSlot7 = kSlot6 + QPoint(0, 40);
const QPoint kApply{20 + 90, 510 + 22};

QString RunTool(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

void ClickInWindow(const QString& window, QPoint at) {
    ASSERT_EQ(
        QProcess::execute("xdotool", {"mousemove", "--window", window, QString::number(at.x()),
                                      QString::number(at.y()), "click", "1"}),
        0);
    QTest::qWait(400);
}

void Keys(const QStringList& keys) {
    for (const QString& key : keys) {
        ASSERT_EQ(QProcess::execute("xdotool", {"key", key}), 0);
        QTest::qWait(150);
    }
}

// Entry `slot` of the key table in the simulated mouse's state file.
QString KeyTableEntry(const QString& state_file, int slot) {
    QFile file(state_file);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression table(R"re("key_table": \[([^\]]*)\])re");
    const auto match = table.match(QString::fromUtf8(file.readAll()));
    if (!match.hasMatch())
        return {};
    const QStringList entries = match.captured(1).split(u',');
    return slot < entries.size() ? entries[slot].trimmed().remove(u'"') : QString();
}

TEST(ButtonPageE2E, AMenuItemChosenForASlotReachesTheMouseOnApply) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString build = QStringLiteral(MOUSECFG_BUILD_HOME);
    QDir home(scratch.filePath("home"));
    ASSERT_TRUE(home.mkpath("Data"));
    for (const char* entry : {"res", "Language", "logo.png", "Torvane.so", "Hook.so"})
        ASSERT_TRUE(QFile::link(build + "/" + entry, home.filePath(entry)));
    ASSERT_TRUE(QFile::copy(build + "/Data.ini", home.filePath("Data.ini")));
    ASSERT_TRUE(QFile::copy(build + "/Data/Default.pbin", home.filePath("Data/Default.pbin")));
    const QString state = scratch.filePath("state.json");

    QProcess program;
    struct Ender {
        QProcess& process;
        ~Ender() {
            process.kill();
            process.waitForFinished(3000);
        }
    } ender{program};
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MOUSECFG_HOME", home.path());
    env.insert("TMPDIR", scratch.path());
    env.insert("VMOUSE_PRESENT", "1");
    env.insert("VMOUSE_STATE", state);
    env.remove("MOUSECFG_LANG");
    env.insert("MOUSECFG_DEBUG", "1");
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(MOUSECFG_BUILD_HOME "/mousecfg"), {});
    ASSERT_TRUE(program.waitForStarted(kStartMs));

    QString window;
    ASSERT_TRUE(WaitFor(
        [&] {
            window =
                RunTool("xdotool", {"search", "--onlyvisible", "--name", "^Gaming Mouse Settings$"})
                    .section('\n', 0, 0);
            return !window.isEmpty();
        },
        kStartMs));
    QTest::qWait(800);
    ASSERT_NE(KeyTableEntry(state, 5), u"07000300") << "not sent before Apply";

    ClickInWindow(window, kSlot6);
    // The action menu: its second group is DPI, whose first item is "dpi_cycle".
    Keys({"Down", "Down", "Right", "Return"});
    // The key combination (first item of the fourth group): Ctrl ticked with
    // Space, Tab on to the key field, K, then Tab twice to OK.
    ClickInWindow(window, kSlot7);
    Keys({"Down", "Down", "Down", "Down", "Right", "Return"});
    ASSERT_TRUE(WaitFor(
        [] {
            return !RunTool("xdotool", {"search", "--onlyvisible", "--name", "^ShortcutWnd$"})
                        .isEmpty();
        },
        kStartMs));
    QTest::qWait(300);
    Keys({"space", "Tab", "Tab", "Tab", "Tab", "k", "Tab", "Tab", "Return"});
    ClickInWindow(window, kApply);

    EXPECT_TRUE(WaitFor([&] { return KeyTableEntry(state, 5) == u"07000300"; }, kStartMs))
        << KeyTableEntry(state, 5).toStdString();
    EXPECT_TRUE(WaitFor([&] { return KeyTableEntry(state, 6) == u"00010e00"; }, kStartMs))
        << "Ctrl+K: " << KeyTableEntry(state, 6).toStdString();
    EXPECT_EQ(KeyTableEntry(state, 7), u"00000000") << "office button 8 stays off";
    ASSERT_TRUE(WaitFor(
        [&] {
            QFile file(home.filePath("Data/profile.bin"));
            if (!file.open(QIODevice::ReadOnly))
                return false;
            const QByteArray bytes = file.readAll();
            const auto records = RecordsFromBytes<ProfileRecord>(
                std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), bytes.size()));
            return records.size() == 1 && records[0].buttons[5].action_id == 6 &&
                   records[0].buttons[6].action_id == 21;
        },
        kStartMs))
        << "the applied profile is saved";
    EXPECT_FALSE(program.readAllStandardError().contains("dialog's own keys"))
        << "the key came through the hook plug-in";
}

} // namespace
} // namespace mousecfg::testing
