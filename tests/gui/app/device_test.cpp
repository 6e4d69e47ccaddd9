// Apply and the mouse's own events, through the simulated mouse: the
// download on the wire, the stores saved after it, arrival and removal, stage,
// rate and mode changes, and the DPI overlay.
#include "app/dpi_msg.h"
#include "app_fixture.h"
#include "model/dpi_text.h"
#include "model/store_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <QTest>
#include <sys/stat.h>

namespace mousecfg::testing {
namespace {

using DeviceTest = AppFixture;

// The download has ended and the stores it saved are written.
bool WaitForDownload(CMainWnd& window) {
    const bool ended = WaitFor([&] { return !window.DownloadRunning(); }, 20000);
    window.WaitForSaves();
    QCoreApplication::processEvents();
    return ended;
}

ProfileRecord SavedCurrentProfile(const QString& data) {
    LoadedStores saved = StoreFiles(data.toStdString()).LoadAll(3335, u"Profile");
    return saved.profiles.at(static_cast<std::size_t>(saved.index.current_profile_index));
}

TEST_F(DeviceTest, ApplySendsTheProfileAndThenSavesTheStores) {
    CMainWnd& window = Start();
    window.ShowAtStart(true);
    QWidget* ring = window.FindControl("ring_ver");
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->isVisible());
    QFile::remove(Path("Data/Data.bin"));
    QFile::remove(Path("Data/profile.bin"));
    window.CurrentProfile().report_rate_index = 1;
    window.SendNotify(window.FindControl("btn_apply"), NotifyType::Click);
    EXPECT_TRUE(ring->isVisible());
    ASSERT_TRUE(WaitForDownload(window));
    EXPECT_FALSE(ring->isVisible());
    EXPECT_EQ(CountCalls("SET 08aaccee"), 1);
    EXPECT_GT(CountCalls("WRITE "), 0); // the data packets went out too
    EXPECT_TRUE(QFile::exists(Path("Data/Data.bin")));
    EXPECT_EQ(SavedCurrentProfile(Path("Data")).report_rate_index, 1);
    EXPECT_TRUE(Asked().empty());
}

// Apply cannot be pressed again while its download runs; when it ends the
// status pill says so for two seconds and then shows the mouse's state.
TEST_F(DeviceTest, ApplyWaitsForItsDownloadAndSaysApplied) {
    CMainWnd& window = Start();
    window.ShowAtStart(true);
    QWidget* apply = window.FindControl("btn_apply");
    QWidget* pill = window.FindControl("device_state_label");
    ASSERT_TRUE(apply && pill);
    EXPECT_EQ(ControlText(pill), LangText("device_connected_text"));
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_FALSE(apply->isEnabled());
    QTest::mouseClick(apply, Qt::LeftButton); // ignored
    ASSERT_TRUE(WaitForDownload(window));
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_EQ(CountCalls("SET 08aaccee"), 1) << "one download for two clicks";
    EXPECT_EQ(ControlText(pill), LangText("applied_text"));
    EXPECT_EQ(pill->property("state").toString(), "applied");
    EXPECT_TRUE(WaitFor([&] { return ControlText(pill) == LangText("device_connected_text"); },
                        kAppliedPillMs + 1000));
    EXPECT_EQ(pill->property("state").toString(), "connected");
}

// Exit while a download runs: the program waits for it, and what reached the
// mouse reaches the stores too.
TEST_F(DeviceTest, ExitDuringADownloadStillSavesTheStores) {
    CMainWnd& window = Start();
    window.CurrentProfile().report_rate_index = 1;
    const int status_reads = CountCalls("SET 83");
    window.SendNotify(window.FindControl("btn_apply"), NotifyType::Click);
    // The download is in hand once it reads the status.
    ASSERT_TRUE(WaitFor([&] { return CountCalls("SET 83") > status_reads; }, 20000));
    SendAppMessage(kMsgMenuCommand, 0, 0, "exit");
    ASSERT_TRUE(window.Ended());
    window_.reset();
    EXPECT_EQ(CountCalls("SET 08aaccee"), 1);
    EXPECT_EQ(SavedCurrentProfile(Path("Data")).report_rate_index, 1);
}

TEST_F(DeviceTest, ASaveThatFailsAfterApplyIsReported) {
    CMainWnd& window = Start();
    // A folder where profile.bin belongs: no file can be renamed over it.
    QFile::remove(Path("Data/profile.bin"));
    ASSERT_TRUE(QDir(Path("Data")).mkdir("profile.bin"));
    window.SendNotify(window.FindControl("btn_apply"), NotifyType::Click);
    ASSERT_TRUE(WaitForDownload(window));
    EXPECT_EQ(Asked(), std::vector<QString>{kSaveFailedKey});
    EXPECT_EQ(CountCalls("SET 08aaccee"), 1);
}

// The mouse takes nothing: the stores are still saved, and one message says so.
TEST_F(DeviceTest, ARefusedDownloadIsToldAndTheStoresAreStillSaved) {
    CMainWnd& window = Start();
    Control("fail write 1000");
    window.CurrentProfile().report_rate_index = 1;
    window.SendNotify(window.FindControl("btn_apply"), NotifyType::Click);
    ASSERT_TRUE(WaitForDownload(window));
    EXPECT_EQ(Asked(), std::vector<QString>{kDownloadRefusedKey});
    EXPECT_EQ(SavedCurrentProfile(Path("Data")).report_rate_index, 1);
    Control("fail write 0");
    window.SendNotify(window.FindControl("btn_apply"), NotifyType::Click);
    ASSERT_TRUE(WaitForDownload(window));
    EXPECT_EQ(Asked().size(), 1u); // a clean download says nothing
}

// Saves failing on every press of the mouse's DPI button: while the message
// is open, further presses add no second box; once it is closed, the next does.
TEST_F(DeviceTest, AFailingSaveIsToldOnceWhileItsMessageIsOpen) {
    CMainWnd& window = Start();
    QFile::remove(Path("Data/profile.bin"));
    ASSERT_TRUE(QDir(Path("Data")).mkdir("profile.bin"));
    dialogs_->while_told = [&](const QString&) {
        dialogs_->while_told = nullptr;
        Control("stage 4");
        Control("stage 5");
    };
    Control("stage 3");
    EXPECT_EQ(Asked(), std::vector<QString>{kSaveFailedKey});
    EXPECT_EQ(window.CurrentProfile().dpi_stage_index, 4);
    Control("stage 2");
    EXPECT_EQ(Asked(), (std::vector<QString>{kSaveFailedKey, kSaveFailedKey}));
}

// A profile.bin that cannot be read (here: not a plain file) is told at
// start and moved aside, not overwritten, by the first save.
TEST_F(DeviceTest, AnUnreadableStoreIsToldAndSetAsideByTheFirstSave) {
    ASSERT_EQ(::mkfifo(Path("Data/profile.bin").toUtf8().constData(), 0600), 0);
    CMainWnd& window = Start();
    EXPECT_EQ(Asked(), std::vector<QString>{kStoreUnreadableKey});
    EXPECT_FALSE(QFileInfo(Path("Data/profile.bin")).isFile());
    window.SendNotify(window.FindControl("btn_apply"), NotifyType::Click);
    ASSERT_TRUE(WaitForDownload(window));
    EXPECT_EQ(QFileInfo(Path("Data/profile.bin")).size(), 59088);
    const QStringList aside =
        QDir(Path("Data")).entryList({"profile.bin.unreadable-*"}, QDir::System | QDir::Files);
    EXPECT_EQ(aside.size(), 1) << aside.join(' ').toStdString();
    EXPECT_EQ(Asked().size(), 1u);
}

// A plug-in that is missing or cannot be used is not "no mouse": the state
// and the message say what is wrong.
TEST_F(DeviceTest, AnUnusablePlugInIsToldAsSuch) {
    for (const bool cut_short : {false, true}) {
        SCOPED_TRACE(cut_short ? "cut short" : "missing");
        Asked().clear();
        window_.reset();
        QFile::remove(Path("Torvane.so"));
        if (cut_short) {
            QFile plugin(Path("Torvane.so"));
            ASSERT_TRUE(plugin.open(QIODevice::WriteOnly));
            plugin.write("\x7f"
                         "ELF",
                         4);
        }
        CMainWnd& window = Start();
        EXPECT_FALSE(window.Device().library().present());
        EXPECT_EQ(ControlText(window.FindControl("device_state_label")),
                  LangText("device_plugin_absent_text"));
        SendAppMessage(kMsgTray, 0, kTrayLeftButtonUp);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(Asked(), std::vector<QString>{kPluginMissingKey});
    }
}

// The start's status exchange and firmware query wait out the mouse's pauses
// beside the window, which can show meanwhile. An Apply pressed before they
// end reaches the mouse after them.
TEST_F(DeviceTest, AnApplyDuringTheStartExchangeFollowsIt) {
    CMainWnd& window = Start({.await_start_exchange = false});
    EXPECT_TRUE(window.Device().usable());
    window.SendNotify(window.FindControl("btn_apply"), NotifyType::Click);
    ASSERT_TRUE(WaitFor([&] { return !window.DownloadRunning(); }, 20000));
    const QStringList calls = MouseCalls();
    const auto find = [&](const char* prefix, bool last = false) {
        const QRegularExpression starts(QLatin1String(prefix) + QStringLiteral(".*")); // whole
        return last ? calls.lastIndexOf(starts) : calls.indexOf(starts);
    };
    ASSERT_GE(find("GET 80"), 0) << calls.join(' ').toStdString();
    EXPECT_EQ(calls.filter(QRegularExpression("^SET 83")).size(), 2) << "start's and download's";
    EXPECT_LT(find("GET 80"), find("SET 83", true));
}

// The status write carries the profile's lift-off switch: at start as it was
// then, on a later arrival as it is now.
TEST_F(DeviceTest, TheStatusWriteCarriesTheProfilesLiftOffSwitch) {
    for (const auto& [lift_off, write] :
         {std::pair{0, "SET 03000000400000bc 1"}, std::pair{1, "SET 03000008400000b4 1"}}) {
        SCOPED_TRACE(lift_off);
        CMainWnd& window = Start({.present = false});
        window.CurrentProfile().lift_off_enable = lift_off;
        Control("plug");
        EXPECT_EQ(MouseCalls().filter(QRegularExpression("^SET 03")), QStringList{write});
        window_.reset();
    }
}

TEST_F(DeviceTest, ArrivalOpensOnceAndRemovalHidesTheWindow) {
    CMainWnd& window = Start({.present = false});
    EXPECT_EQ(window.Device().connection_state(), ConnectionState::kNoDeviceAtStart);
    Control("plug");
    Control("plug"); // a second arrival does nothing
    EXPECT_TRUE(window.Device().usable());
    EXPECT_EQ(CountCalls("OPEN_REPORT 1"), 1);
    EXPECT_EQ(CountCalls("SET 03"), 1); // one status exchange
    EXPECT_EQ(CountCalls("SET 80"), 0); // no firmware check after start
    EXPECT_FALSE(window.isVisible());   // arrival does not show the window
    SendAppMessage(kMsgTray, 0, kTrayLeftButtonUp);
    EXPECT_TRUE(window.isVisible());
    Control("unplug");
    EXPECT_EQ(window.Device().connection_state(), ConnectionState::kRemoved);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.Tray().IsVisible() || !QSystemTrayIcon::isSystemTrayAvailable());
    SendAppMessage(kMsgTray, 0, kTrayLeftButtonUp);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(Asked(), std::vector<QString>{"no_connect_device_text"});
}

// An arrival's pause and status exchange run beside the window. A removal
// that comes meanwhile waits for them: the arrival's open (of a mouse gone
// by then) comes before the removal's close, and the window shows it absent.
TEST_F(DeviceTest, ARemovalDuringAnArrivalFollowsIt) {
    CMainWnd& window = Start({.present = false});
    SendControl("plug");
    Control("unplug");
    EXPECT_EQ(window.Device().connection_state(), ConnectionState::kRemoved);
    const QStringList calls = MouseCalls();
    EXPECT_LT(calls.lastIndexOf(QStringLiteral("OPEN_REPORT 0")),
              calls.indexOf(QStringLiteral("CLOSE_REPORT")))
        << calls.join(' ').toStdString();
    EXPECT_EQ(CountCalls("SET 03"), 0) << "nothing is exchanged with a mouse that went";
    QCoreApplication::processEvents(); // the arrival's own end comes after the removal's
    EXPECT_FALSE(window.Device().usable());
    EXPECT_EQ(ControlText(window.FindControl("device_state_label")),
              LangText("device_absent_text"));
}

TEST_F(DeviceTest, TheMouseOwnButtonsChangeTheProfileAndTheStore) {
    CMainWnd& window = Start();
    struct Case {
        const char* command;
        int ProfileRecord::*field;
        int value; // -1: ignored, field unchanged
        DeviceEventKind kind;
    };
    const std::vector<Case> cases = {
        {"stage 3", &ProfileRecord::dpi_stage_index, 2, DeviceEventKind::kDpiStage},
        {"rate 3", &ProfileRecord::report_rate_index, 3, DeviceEventKind::kReportRate},
        {"rate 8", &ProfileRecord::report_rate_index, 0, DeviceEventKind::kReportRate},
        {"rate 5", &ProfileRecord::report_rate_index, -1, DeviceEventKind::kIgnored},
        {"mode 2", &ProfileRecord::button_mode, 1, DeviceEventKind::kButtonMode},
        {"mode 3", &ProfileRecord::button_mode, -1, DeviceEventKind::kIgnored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const int before = window.CurrentProfile().*c.field;
        const std::size_t changes = Page(PageId::Performance).changes.size();
        Control(c.command);
        const int expected = c.value < 0 ? before : c.value;
        EXPECT_EQ(window.CurrentProfile().*c.field, expected);
        EXPECT_EQ(SavedCurrentProfile(Path("Data")).*c.field, expected);
        ASSERT_EQ(Page(PageId::Performance).changes.size(), changes + (c.value < 0 ? 0 : 1));
        if (c.value >= 0) {
            EXPECT_EQ(Page(PageId::Performance).changes.back().kind, c.kind);
        }
    }
    EXPECT_TRUE(Asked().empty());
}

TEST_F(DeviceTest, StageChangesShowOneOverlayThatClosesTwoSecondsAfterTheLast) {
    CMainWnd& window = Start();
    const auto& dpi = window.CurrentProfile().dpi_value;
    Control("stage 2");
    ASSERT_TRUE(WaitFor([&] { return window.DpiOverlay() != nullptr; }));
    CDPIMsg* overlay = window.DpiOverlay();
    EXPECT_EQ(overlay->Text(), "DPI :" + QString::fromStdString(DpiText(3335, dpi[1])));
    EXPECT_EQ(overlay->pos(), QPoint(20, 20));
    EXPECT_EQ(overlay->size(), QSize(150, 150));
    EXPECT_TRUE(overlay->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(overlay->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QTest::qWait(1000);
    Control("stage 4"); // restarts the two seconds
    QTest::qWait(50);
    EXPECT_EQ(window.DpiOverlay(), overlay);
    EXPECT_EQ(ControlText(overlay->FindControl("dpi_value_label")),
              "DPI :" + QString::fromStdString(DpiText(3335, dpi[3])));
    QTest::qWait(1400); // 2.4 s after the first change
    EXPECT_EQ(window.DpiOverlay(), overlay);
    EXPECT_TRUE(WaitFor([&] { return window.DpiOverlay() == nullptr; }, 5000));
}

TEST(DpiOverlayText, FollowsTheSensorsDpiText) {
    EXPECT_EQ(DpiOverlayText(3212, 189), "DPI :7560");
    EXPECT_EQ(DpiOverlayText(-1, 20), "DPI :");
}

} // namespace
} // namespace mousecfg::testing
