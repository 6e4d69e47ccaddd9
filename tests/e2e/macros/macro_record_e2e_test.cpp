// Recording a macro in the real program with the real Hook.so on a real X
// server (run-under-xvfb): xdotool presses keys, clicks and turns the wheel
// anywhere on the desktop, and the recorded actions with their measured
// pauses land in Data/macro.bin. Under setxkbmap fr the key codes follow the
// keys' places. Controls are clicked at their places in the skins (main.ui:
// the macro page at 240,112 of the window; macropage.ui inside it).

#include "common/name_text.h"
#include "model/macro_record.h"
#include "model/record_file.h"
#include "support/kit_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace mousecfg::testing {
namespace {

constexpr int kStartMs = 15000;
constexpr int kToleranceMs = 45; // xdotool's own pauses and the event loop's latency

// Window coordinates of the controls used.
const QPoint kMacroPageButton{110, 419};
const QPoint kFirstMacro{330, 259};
const QPoint kClearAll{583, 386};
const QPoint kRecord{609, 534};
const QPoint kTimeline{609, 188}; // clicks here change nothing

QString RunTool(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(20000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

class MacroRecordE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.isValid());
        const QString build = QStringLiteral(MOUSECFG_BUILD_HOME);
        QDir home(Home());
        ASSERT_TRUE(home.mkpath("Data"));
        for (const char* entry : {"res", "Language", "logo.png", "Torvane.so", "Hook.so"})
            ASSERT_TRUE(QFile::link(build + "/" + entry, home.filePath(entry))) << entry;
        ASSERT_TRUE(QFile::copy(build + "/Data.ini", home.filePath("Data.ini")));
        ASSERT_TRUE(QFile::copy(build + "/Data/Default.pbin", home.filePath("Data/Default.pbin")));
        // One folder with one empty macro.
        std::vector<MacroRecord> library(2);
        WriteName(library[0].folder_name, u"Games");
        library[0].is_folder = 1;
        WriteName(library[1].folder_name, u"Games");
        WriteName(library[1].macro_name, u"Rec");
        library[1].loop_count = 1;
        const auto bytes = BytesFromRecords(std::span<const MacroRecord>(library));
        QFile store(home.filePath("Data/macro.bin"));
        ASSERT_TRUE(store.open(QIODevice::WriteOnly));
        store.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        ASSERT_EQ(RunTool("setxkbmap", {"us"}), "");
    }
    void TearDown() override {
        RunTool("setxkbmap", {"us"});
        if (program_ && program_->state() != QProcess::NotRunning) {
            program_->kill();
            program_->waitForFinished(3000);
        }
    }
    QString Home() const { return scratch_.filePath("home"); }

    void StartProgram() {
        program_ = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MOUSECFG_HOME", Home());
        env.insert("TMPDIR", scratch_.path());
        env.insert("VMOUSE_PRESENT", "1");
        env.insert("MOUSECFG_DEBUG", "1");
        program_->setProcessEnvironment(env);
        program_->setProgram(QStringLiteral(MOUSECFG_BUILD_HOME "/mousecfg"));
        program_->start();
        ASSERT_TRUE(program_->waitForStarted(kStartMs));
        ASSERT_TRUE(
            WaitFor([&] { return trace_.contains("initwindow success") || Read(); }, kStartMs));
        ASSERT_FALSE(trace_.contains("input hook unavailable")) << trace_.toStdString();
        window_ = RunTool("xdotool", {"search", "--sync", "--onlyvisible", "--name",
                                      "^Gaming Mouse Settings$"})
                      .section('\n', 0, 0);
        ASSERT_FALSE(window_.isEmpty());
    }
    bool Read() {
        trace_ += QString::fromLocal8Bit(program_->readAllStandardError());
        return trace_.contains("initwindow success");
    }

    // xdotool commands in one run, so their pauses are kept.
    void Xdotool(const QStringList& args) {
        ASSERT_EQ(QProcess::execute("xdotool", args), 0) << args.join(' ').toStdString();
    }
    QStringList MoveTo(QPoint at) const {
        return {"mousemove", "--window", window_, QString::number(at.x()), QString::number(at.y())};
    }
    void ClickAt(QPoint at) {
        Xdotool(MoveTo(at) + QStringList{"sleep", "0.3", "click", "1"});
        QTest::qWait(300);
    }

    // Starts a recording into the macro, runs `input`, stops again (the
    // pointer rests on the record button first, so the stop click is not
    // recorded) and returns the stored macro.
    MacroRecord Record(const QStringList& input) {
        ClickAt(kRecord);
        Xdotool(MoveTo(kTimeline) + QStringList{"sleep", "0.3"} + input);
        QTest::qWait(300);
        ClickAt(kRecord);
        QTest::qWait(300);
        QFile store(Home() + "/Data/macro.bin");
        EXPECT_TRUE(store.open(QIODevice::ReadOnly));
        const QByteArray bytes = store.readAll();
        const auto records = RecordsFromBytes<MacroRecord>(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(bytes.data()), std::size_t(bytes.size())));
        EXPECT_EQ(records.size(), 2u);
        return records.size() == 2 ? records[1] : MacroRecord{};
    }

    QTemporaryDir scratch_;
    std::unique_ptr<QProcess> program_;
    QString trace_;
    QString window_;
};

struct Step {
    int code;
    int kind;
};

std::vector<Step> Steps(const MacroRecord& macro) {
    std::vector<Step> steps;
    for (int i = 0; i < macro.action_count; ++i)
        steps.push_back({macro.actions[i].code, macro.actions[i].kind});
    return steps;
}

bool operator==(const Step& a, const Step& b) {
    return a.code == b.code && a.kind == b.kind;
}

void PrintTo(const Step& s, std::ostream* out) {
    *out << "{" << s.code << "," << s.kind << "}";
}

TEST_F(MacroRecordE2E, KeysClicksAndTheWheelAreRecordedWithMeasuredPauses) {
    StartProgram();
    ClickAt(kMacroPageButton);
    ClickAt(kFirstMacro);
    ClickAt({722, 499}); // "Measured"
    // xdotool's click waits 100 ms after itself unless told otherwise.
    const QStringList click = {"click", "--delay", "0"};
    const MacroRecord macro =
        Record(QStringList{"keydown", "a", "sleep", "0.1", "keyup", "a", "sleep", "0.1", "keydown",
                           "b", "sleep", "0.1", "keyup", "b", "sleep", "0.25"} +
               click + QStringList{"1", "sleep", "0.25"} + click +
               QStringList{"4", "sleep", "0.25", "keydown", "c", "sleep", "0.8", "keyup", "c"});
    const std::vector<Step> expected = {{4, 1},   {4, 2},   {5, 1}, {5, 2},
                                        {240, 1}, {240, 2}, {6, 1}, {6, 2}};
    ASSERT_EQ(Steps(macro), expected) << trace_.toStdString();
    const int pauses[] = {100, 100, 100, 250, -1, 500, 800, 10}; // -1: the click's own length
    for (int i = 0; i < 8; ++i) {
        if (pauses[i] >= 0) {
            EXPECT_NEAR(macro.actions[i].delay_ms, pauses[i], kToleranceMs) << "action " << i;
        }
    }
    EXPECT_EQ(macro.actions[7].delay_ms, 10) << "the last action keeps the placeholder";
}

TEST_F(MacroRecordE2E, UnderAFrenchLayoutKeysAreRecordedByTheirPlace) {
    StartProgram();
    ClickAt(kMacroPageButton);
    ClickAt(kFirstMacro);
    ASSERT_EQ(RunTool("setxkbmap", {"fr"}), "");
    ClickAt(kClearAll);
    // A and Q have swapped places: A is where Q is (code 20), Q where A is (4).
    const MacroRecord macro = Record({"key", "a", "sleep", "0.1", "key", "q"});
    const std::vector<Step> expected = {{20, 1}, {20, 2}, {4, 1}, {4, 2}};
    EXPECT_EQ(Steps(macro), expected);
}

} // namespace
} // namespace mousecfg::testing
