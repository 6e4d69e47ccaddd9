#pragma once
// The program's one top-level window: it owns the pages, the profile list and
// libraries, the device session, the tray icon, the open menu and the DPI
// overlay. Its initialisation is the program's start-up sequence; its custom
// message handler receives tray clicks, menu commands, device events, the
// overlay timer, the worker's completions and the second start.

#include "app/dpi_msg.h"
#include "config/device_description.h"
#include "device/device_session.h"
#include "model/store_files.h"
#include "model/store_writer.h"
#include "pagekit/page_context.h"
#include "pagekit/setting_page.h"
#include "pagekit/user_dialogs.h"
#include "uikit/tray_icon.h"
#include "uikit/window_base.h"

#include <QIcon>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <set>
#include <string>

class QComboBox;
class QLineEdit;
class QStackedWidget;

namespace mousecfg {

class AppSettings;
class CMenuWnd;
class CProfileBar;

inline constexpr char kMainWindowClassName[] = "Mouse Driver";
inline constexpr char kSaveFailedKey[] = "save_failed_text";
inline constexpr char kDownloadRefusedKey[] = "download_refused_text";
inline constexpr char kStoreUnreadableKey[] = "store_unreadable_text";
inline constexpr char kPluginMissingKey[] = "device_plugin_missing_text";
// How long the status pill says "applied" after a download.
inline constexpr int kAppliedPillMs = 2000;
// The window's own message: a save the store writer made in the background
// failed (its error travels as the message's text).
inline constexpr unsigned kMsgStoreWriteFailed = 1650;

class CMainWnd : public WindowImplBase, public PageContext {
    Q_OBJECT

  public:
    // `dialogs` answers questions and file dialogs (the desktop's when null);
    // `pages` are the setting pages (this build's when empty).
    explicit CMainWnd(std::unique_ptr<UserDialogs> dialogs = nullptr, SettingPages pages = {});
    ~CMainWnd() override;

    // The start-up visibility: shown (centred) only when the mouse was found
    // and the command line is empty; otherwise the program sits in the tray.
    void ShowAtStart(bool command_line_empty);
    // Shows the window when the mouse is usable, else the no-device message.
    void BringForward();
    // The tray or menu "exit": the window goes and the program ends (code 0).
    void DestroyWindow();
    bool Ended() const { return ended_; }

    // The page context. RequestDownload posts a download of the current
    // profile to the worker and shows the busy indicator; the stores are
    // saved when it completes.
    ProfileRecord& CurrentProfile() override;
    int CurrentProfileIndex() const override { return stores_.index.current_profile_index; }
    LoadedStores& Stores() override { return stores_; }
    const StoreFiles& Store() const override { return *store_; }
    const DeviceDescription& Description() const override { return description_; }
    UserDialogs& Dialogs() override { return *dialogs_; }
    QWidget* DialogOwner() override { return this; }
    void WireControls(QWidget* root) override { WindowImplBase::WireControls(root); }
    void RequestButtonRefresh() override;
    void ReloadPages() override;
    void RequestDownload() override;
    bool DeviceUsable() const override;
    PointerHost HostPointer() const override;
    Status SaveProfiles() override;
    void ReportSaveFailure(const Status& status) override;

    bool DownloadRunning() const { return downloads_pending_ > 0; }
    // Returns once every save asked for so far is on the disk (its failure,
    // if any, is then on its way as a message).
    void WaitForSaves() const;
    // Returns once the start's or an arrival's exchange with the mouse is
    // over; what follows it (the firmware question, the state shown) is then
    // on its way as an event.
    void WaitForDeviceExchange();
    DeviceSession& Device() { return *device_; }
    // The page, initialised first if it builds when shown and is not yet.
    CSettingPage& Page(PageId id);
    CProfileBar& ProfileBar() { return *profile_bar_; }
    CTrayIcon& Tray() { return tray_; }
    AppSettings& Settings() { return *settings_; }
    // The DPI overlay while it shows, else null.
    CDPIMsg* DpiOverlay() const;
    QAccessible::Role AccessibleRole() const override { return QAccessible::Window; }

  protected:
    QString GetSkinFile() const override { return QStringLiteral("main.xml"); }
    QString GetWindowClassName() const override { return QLatin1String(kMainWindowClassName); }
    Qt::WindowFlags GetWindowFlags() const override { return Qt::Window | Qt::FramelessWindowHint; }
    void InitWindow() override;
    void OnClick(const Notification& notification) override;
    void Notify(const Notification& notification) override;
    intptr_t HandleCustomMessage(const WindowMessage& message, bool& handled) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    struct MessageRoute;
    struct ClickRoute;

    void LoadIcon();
    void LookUpControls();
    void InitPages();
    void EnsurePageReady(std::size_t index);
    void SetUpKeyboard();
    void ArrangeTabOrder();
    void FocusPageList();
    void LoadStores();
    void OpenDevice();
    void OnStartExchanged(const StartOutcome& outcome);
    // The status exchange with the current profile's lift-off switch as it is now.
    DeviceConnection::StatusExchange LiftOffExchangeNow();

    void SelectPage(const QString& selector);
    void UpdateDeviceState();
    bool PluginMissing() const;
    void SetStatePill(const QString& text_key, const QString& state);
    void ShowApplyRunning(bool running);
    void ShowApplied();
    void UpdateTray();
    // The title bar's "skin" and "setting" buttons, and the tray notice
    // (main_wnd_settings.cpp).
    void ToggleTheme();
    void OpenSettings();
    void NoteStillRunning();
    void AddTrayProfiles(CMenuWnd& menu);
    void SwitchProfile(int index);

    bool OnTray(const WindowMessage& message);
    bool OnMenuCommand(const WindowMessage& message);
    bool OnSecondInstance(const WindowMessage& message);
    bool OnToButtonPage(const WindowMessage& message);
    bool OnToMacroPage(const WindowMessage& message);
    bool OnShowDpi(const WindowMessage& message);
    bool OnDeviceButton(const WindowMessage& message);
    bool OnDevicePresence(const WindowMessage& message);
    bool OnDownloadFinished(const WindowMessage& message);
    bool OnStoreWriteFailed(const WindowMessage& message);
    Status SaveStores();
    void TellOnce(const char* message_key);
    void PrepareDpiOverlay();
    void PrepareWindows();
    void CloseDpiOverlay();
    void OpenTrayMenu();

    void Minimize();
    void HideToTray();
    void OpenWebsite();

    std::unique_ptr<UserDialogs> dialogs_;
    std::unique_ptr<AppSettings> settings_;
    SettingPages pages_;
    std::array<bool, kPageCount> page_ready_{}; // InitPage has run
    DeviceDescription description_;
    std::unique_ptr<StoreFiles> store_;
    // Writes the stores off the UI thread; goes before store_, whose saves it
    // runs, and writes what is queued before it goes.
    std::unique_ptr<StoreWriter> writer_;
    LoadedStores stores_;
    std::unique_ptr<PointerSettings> pointer_; // used by the worker: outlives device_
    std::unique_ptr<DeviceSession> device_;
    std::unique_ptr<CProfileBar> profile_bar_;
    CTrayIcon tray_;
    QIcon logo_;
    QIcon absent_logo_;
    QPointer<CDPIMsg> dpi_msg_;
    QTimer dpi_timer_; // timer 52
    QTimer pill_timer_;
    QPointer<QStackedWidget> config_tab_;
    QPointer<QStackedWidget> main_tab_;
    QPointer<QWidget> ring_;
    int downloads_pending_ = 0;
    bool ended_ = false;
    std::set<std::string> open_messages_; // keys of the messages on screen now
};

} // namespace mousecfg
