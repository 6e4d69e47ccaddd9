#include "app/main_wnd.h"

#include "app/app_settings.h"
#include "app/dpi_msg.h"
#include "app/firmware_update.h"
#include "app/profile_bar.h"
#include "app/trayless.h"
#include "common/program_folder.h"
#include "common/trace.h"
#include "desktop/desktop_pointer.h"
#include "device/status_exchange.h"
#include "uikit/controls.h"
#include "uikit/language.h"
#include "uikit/menu_wnd.h"
#include "uikit/msg_wnd.h"
#include "uikit/skin_image.h"

#include <QAbstractItemModel>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QUrl>
#include <array>
#include <optional>
#include <string_view>

namespace mousecfg {
namespace {

// What the page selectors show: the item of "config_tab" and of "main_tab"
// (-1 leaves "main_tab" as it is).
struct PageTab {
    const char* selector;
    int config_item;
    int main_item;
};
constexpr std::array<PageTab, 5> kPageTabs = {{
    {"key_btn", 0, 0},
    {"performance_btn", 0, 1},
    {"light_btn", 0, 2},
    {"macro_btn", 1, -1},
    {"gun_btn", 2, -1},
}};
static_assert(kPageTabs.size() == kPageCount, "one tab per page, in page order");

// Menu commands by item name (compared ignoring case). A name not listed is
// an action item of the button page.
enum class MenuTarget { Configuration, Exit, ImportProfile, ExportProfile, MacroPage, GunPage };
struct MenuCommand {
    const char* name;
    MenuTarget target;
};
constexpr std::array<MenuCommand, 20> kMenuCommands = {{
    {"configuration", MenuTarget::Configuration},  {"exit", MenuTarget::Exit},
    {"import_profile", MenuTarget::ImportProfile}, {"export_profile", MenuTarget::ExportProfile},
    {"rename_macro_dir", MenuTarget::MacroPage},   {"import_macro_dir", MenuTarget::MacroPage},
    {"export_macro_dir", MenuTarget::MacroPage},   {"export_pw_macro_dir", MenuTarget::MacroPage},
    {"rename_macro", MenuTarget::MacroPage},       {"import_macro", MenuTarget::MacroPage},
    {"export_macro", MenuTarget::MacroPage},       {"export_pw_macro", MenuTarget::MacroPage},
    {"rename_gun_dir", MenuTarget::GunPage},       {"import_gun_dir", MenuTarget::GunPage},
    {"export_gun_dir", MenuTarget::GunPage},       {"export_pw_gun_dir", MenuTarget::GunPage},
    {"rename_gun", MenuTarget::GunPage},           {"import_gun", MenuTarget::GunPage},
    {"export_gun", MenuTarget::GunPage},           {"export_pw_gun", MenuTarget::GunPage},
}};

constexpr int kTrayMenuLift = 50; // the tray menu opens this far above the cursor

// The Tab order around the pages' own controls: the profile bar and the page
// list before them, Apply and the title bar after them.
constexpr std::array<const char*, 6> kTabOrderBeforePages = {
    "profile_combo",      "edit_profile_name", "btn_add_profile",
    "btn_delete_profile", "btn_reset_profile", "btn_menu_profile",
};
constexpr std::array<const char*, 6> kTabOrderAfterPages = {
    "btn_apply", "logo_btn", "skin_btn", "setting_btn", "min_btn", "exit_btn",
};

// A press on the tray icon while the tray menu is open. The menu holds the
// pointer, so the press reaches the menu, not the icon; left to itself it
// closes the menu and leaves the icon deaf to later clicks on X11. Here the
// menu closes and the icon gets the click, as if the menu were a window of
// its own: a second right click opens a fresh menu.
class TrayClickThrough : public QObject {
  public:
    TrayClickThrough(const CTrayIcon& tray, QObject* receiver, QObject* menu)
        : QObject(menu), tray_(tray), receiver_(receiver) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        auto* press = static_cast<QMouseEvent*>(event);
        if (!tray_.Geometry().contains(press->globalPosition().toPoint()))
            return false;
        const intptr_t click = press->button() == Qt::RightButton  ? kTrayRightButtonUp
                               : press->button() == Qt::LeftButton ? kTrayLeftButtonUp
                                                                   : 0;
        CMenuWnd::CloseCurrent();
        if (click)
            PostAppMessageTo(receiver_, {kMsgTray, 0, click, {}});
        return true;
    }

  private:
    const CTrayIcon& tray_;
    QPointer<QObject> receiver_;
};

QString ProgramFile(std::string_view relative) {
    return QString::fromStdString(ProgramPath(relative).string());
}

// The tray menu's profile entries are named after their list position.
constexpr char kTrayProfilesMenu[] = "tray_profiles";
const QString kTrayProfilePrefix = QStringLiteral("tray_profile_");

std::optional<int> TrayProfileIndex(const QString& item_name) {
    if (!item_name.startsWith(kTrayProfilePrefix, Qt::CaseInsensitive))
        return std::nullopt;
    bool ok = false;
    const int index = item_name.mid(kTrayProfilePrefix.size()).toInt(&ok);
    return ok ? std::optional<int>(index) : std::nullopt;
}

// The tray's picture while no mouse is there: the logo greyed out.
QIcon AbsentIcon(const QIcon& logo) {
    QIcon absent;
    for (const QSize& size : logo.availableSizes())
        absent.addPixmap(logo.pixmap(size, QIcon::Disabled));
    return absent;
}

} // namespace

// The custom-message table: handler and whether the message counts as handled.
struct CMainWnd::MessageRoute {
    unsigned msg;
    bool (CMainWnd::*handler)(const WindowMessage&);
};

struct CMainWnd::ClickRoute {
    const char* name;
    void (CMainWnd::*handler)();
};

CMainWnd::CMainWnd(std::unique_ptr<UserDialogs> dialogs, SettingPages pages)
    : dialogs_(dialogs ? std::move(dialogs) : std::make_unique<DesktopDialogs>()),
      settings_(std::make_unique<AppSettings>()),
      pages_(pages[0] ? std::move(pages) : MakeSettingPages()) {
    for (std::size_t i = 0; i < kPageCount; ++i)
        AddVirtualWnd(QLatin1String(kPageNames[i]), pages_[i].get());
    dpi_timer_.setSingleShot(true);
    dpi_timer_.setInterval(kDpiOverlayMs);
    connect(&dpi_timer_, &QTimer::timeout, this, &CMainWnd::CloseDpiOverlay);
    pill_timer_.setSingleShot(true);
    pill_timer_.setInterval(kAppliedPillMs);
    connect(&pill_timer_, &QTimer::timeout, this, &CMainWnd::UpdateDeviceState);
    SetAppMessageWindow(this);
}

CMainWnd::~CMainWnd() {
    ReleaseAppMessageWindow(this);
    CloseDpiOverlay();
    CMenuWnd::CloseCurrent();
    for (const char* name : kPageNames)
        RemoveVirtualWnd(QLatin1String(name));
    tray_.DeleteTrayIcon();
    const bool download_unsaved = downloads_pending_ > 0;
    device_.reset(); // the worker ends before the profiles it reads go
    // The program ends once every save asked for is written; a failure now
    // goes to the trace only.
    if (writer_) {
        writer_->SetFailureHandler(nullptr);
        store_->WriteInBackground(nullptr);
        writer_.reset();
    }
    // A download in hand at exit has reached the mouse, but its completion
    // will never be handled: the stores take it here.
    if (download_unsaved && store_)
        if (Status saved = SaveStores(); !saved)
            DebugTrace("%s\r\n", saved.error().c_str());
}

// The start-up sequence, in this order.
void CMainWnd::InitWindow() {
    for (std::size_t i = 0; i < kPageCount; ++i)
        pages_[i]->SetContext(this, FindControl(QLatin1String(kPageNames[i])));
    DebugTrace("init: pages have their context\r\n");
    description_ = LoadDeviceDescription(ProgramFolder());
    DebugTrace("init: device description\r\n");
    // Before the pages, which grey out what this desktop lacks.
    pointer_ = MakeDesktopPointerSettings(description_.vendor_id, description_.product_id);
    DebugTrace("init: pointer settings of %s\r\n",
               pointer_->Host().name.empty() ? "no desktop" : pointer_->Host().name.c_str());
    LoadIcon();
    setWindowTitle(LangText(QStringLiteral("mouse_name_text")));
    DebugTrace("init: language\r\n");
    LookUpControls();
    tray_.CreateTrayIcon(this, logo_, LangText(QStringLiteral("mouse_name_text")));
    DebugTrace("init: tray icon\r\n");
    InitPages();
    SetUpKeyboard();
    LoadStores();
    device_ = std::make_unique<DeviceSession>(description_, &PostAppMessageCallback, nullptr,
                                              pointer_.get());
    device_->StartWorker(&CurrentProfile());
    DebugTrace("init: worker thread\r\n");
    device_->BindLibrary();
    DebugTrace("init: device library %s\r\n", device_->library().present() ? "bound" : "absent");
    OpenDevice();
    QTimer::singleShot(0, this, &CMainWnd::PrepareDpiOverlay);
    constexpr int kAfterStartMs = 3000;
    QTimer::singleShot(kAfterStartMs, this, &CMainWnd::PrepareWindows);
}

void CMainWnd::LoadIcon() {
    // From the smallest tray icon to a large task switcher's.
    logo_ = SizedIcon(ProgramFile("logo.png"), {16, 24, 32, 48, 64, 128});
    setWindowIcon(logo_);
    if (auto* button = FindControl<QPushButton>(QStringLiteral("logo_btn")))
        button->setIcon(logo_);
    DebugTrace("init: icon\r\n");
}

void CMainWnd::LookUpControls() {
    config_tab_ = FindControl<QStackedWidget>(QStringLiteral("config_tab"));
    main_tab_ = FindControl<QStackedWidget>(QStringLiteral("main_tab"));
    ring_ = FindControl(QStringLiteral("ring_ver"));
    if (ring_)
        ring_->hide();
    profile_bar_ = std::make_unique<CProfileBar>(*this, Root());
    // A renamed profile renames the tray's tip too.
    if (auto* combo = FindControl<QComboBox>(QStringLiteral("profile_combo")))
        connect(combo->model(), &QAbstractItemModel::dataChanged, this, &CMainWnd::UpdateTray);
    InstallCaptionMenu(this, FindControl(QStringLiteral("caption")));
    if (!DesktopHasTray())
        if (auto* close = FindControl(QStringLiteral("exit_btn")))
            close->setToolTip(LangText(QStringLiteral("exit_tip_text")));
    DebugTrace("init: controls\r\n");
}

// A page that builds when shown is initialised when it is first selected or
// something else needs it (Page()), not at start.
void CMainWnd::InitPages() {
    for (std::size_t i = 0; i < kPageCount; ++i)
        if (!pages_[i]->BuildsWhenShown())
            EnsurePageReady(i);
    DebugTrace("init: pages\r\n");
}

// A page initialised after the stores were loaded is loaded from the profile
// at once, and its controls take their place in the Tab order.
void CMainWnd::EnsurePageReady(std::size_t index) {
    if (page_ready_[index])
        return;
    page_ready_[index] = true;
    pages_[index]->InitPage();
    if (store_) {
        pages_[index]->ReloadFromProfile();
        ArrangeTabOrder();
    }
}

CSettingPage& CMainWnd::Page(PageId id) {
    const auto index = static_cast<std::size_t>(id);
    EnsurePageReady(index);
    return *pages_[index];
}

// Keyboard ---------------------------------------------------------------------

// The page list is one Tab stop walked with the arrow keys; the window
// starts with the focus there, not in the name box.
void CMainWnd::SetUpKeyboard() {
    QList<COptionButton*> selectors;
    for (const PageTab& tab : kPageTabs)
        if (auto* selector = FindControl<COptionButton>(QLatin1String(tab.selector)))
            selectors << selector;
    MakeArrowKeyGroup(selectors);
    for (COptionButton* selector : selectors)
        if (selector->isChecked())
            SelectPage(selector->objectName()); // the title without its shortcut mark
    ArrangeTabOrder();
    FocusPageList();
}

// Qt orders Tab by creation, and the pages fill their containers after the
// window's skin is built: the chain is laid again around the pages' controls,
// in the order the pages gave them.
void CMainWnd::ArrangeTabOrder() {
    QList<QWidget*> chain;
    const auto add_named = [&](const auto& names) {
        for (const char* name : names)
            if (QWidget* control = FindControl(QLatin1String(name)))
                chain << control;
    };
    add_named(kTabOrderBeforePages);
    for (const PageTab& tab : kPageTabs)
        if (QWidget* selector = FindControl(QLatin1String(tab.selector)))
            chain << selector;
    QList<QWidget*> ring;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        ring << w;
    for (const char* page_name : kPageNames) {
        QWidget* page = FindControl(QLatin1String(page_name));
        for (QWidget* w : ring)
            if (page && page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
                chain << w;
    }
    add_named(kTabOrderAfterPages);
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void CMainWnd::FocusPageList() {
    for (const PageTab& tab : kPageTabs)
        if (auto* selector = FindControl<COptionButton>(QLatin1String(tab.selector));
            selector && selector->isChecked())
            selector->setFocus(Qt::OtherFocusReason);
}

void CMainWnd::LoadStores() {
    store_ = std::make_unique<StoreFiles>(mousecfg::DataFolder());
    stores_ = store_->LoadAll(description_.sensor_id,
                              LangText(QStringLiteral("profile_text")).toStdU16String());
    // From here on every save is written by the writer's thread; a failure
    // comes back to this thread as a message.
    writer_ = std::make_unique<StoreWriter>([this](const Status& failure) {
        PostAppMessageTo(this,
                         {kMsgStoreWriteFailed, 0, 0, QString::fromStdString(failure.error())});
    });
    store_->WriteInBackground(writer_.get());
    for (const std::string& problem : stores_.problems)
        DebugTrace("%s\r\n", problem.c_str());
    profile_bar_->Fill(); // selects the current profile, which loads the pages
    DebugTrace("init: stores and profiles\r\n");
    // What could not be read is set aside at its first save; the user must
    // know now that defaults stand in its place.
    if (!stores_.unreadable.empty())
        TellOnce(kStoreUnreadableKey);
}

// The mouse's pauses at start (status exchange, firmware query) and on an
// arrival (the pause after it is found, the status exchange) are waited out
// on a thread of their own, so the window goes on meanwhile; what follows
// them (the firmware question, the state shown) comes when they are over.
// That thread writes the lift-off switch as the profile has it when it starts.
void CMainWnd::OpenDevice() {
    device_->SetStatusExchange(LiftOffExchangeNow());
    device_->OpenDeviceAtStartInBackground([this](const StartOutcome& outcome) {
        QMetaObject::invokeMethod(
            this, [this, outcome] { OnStartExchanged(outcome); }, Qt::QueuedConnection);
    });
    UpdateDeviceState();
}

void CMainWnd::OnStartExchanged(const StartOutcome& outcome) {
    WaitForDeviceExchange();
    if (outcome.firmware && OfferFirmwareUpdate(*outcome.firmware, description_, *dialogs_))
        DestroyWindow();
}

DeviceConnection::StatusExchange CMainWnd::LiftOffExchangeNow() {
    const int32_t lift_off_enable = CurrentProfile().lift_off_enable;
    return MakeStatusExchange([lift_off_enable] { return lift_off_enable; });
}

void CMainWnd::WaitForDeviceExchange() {
    if (device_)
        device_->WaitForExchange();
}

void CMainWnd::ShowAtStart(bool command_line_empty) {
    if (ended_)
        return;
    CenterWindow();
    // Without a tray a hidden copy could only be reached by starting it again.
    if ((device_->usable() && command_line_empty) || !DesktopHasTray())
        show();
    else
        hide();
}

// Without a usable plug-in no mouse can ever be found: the message says
// that, not "plug in the mouse".
bool CMainWnd::PluginMissing() const {
    return !device_ || !device_->library().present();
}

void CMainWnd::BringForward() {
    const bool usable = device_ && device_->usable();
    // Without a tray the window is all there is of the program: it comes
    // forward even when the mouse is missing, and the message follows.
    if (usable || !DesktopHasTray()) {
        if (isMinimized())
            showNormal();
        show();
        raise();
        activateWindow();
    }
    if (!usable)
        dialogs_->Ask(this, QLatin1String(kWarningTitleKey),
                      QLatin1String(PluginMissing() ? kPluginMissingKey : kNoDeviceMessageKey));
}

void CMainWnd::DestroyWindow() {
    ended_ = true;
    CloseDpiOverlay();
    CMenuWnd::CloseCurrent();
    tray_.DeleteTrayIcon();
    hide();
    QCoreApplication::exit(0);
}

PointerHost CMainWnd::HostPointer() const {
    return pointer_ ? pointer_->Host() : PointerHost{0, ""};
}

ProfileRecord& CMainWnd::CurrentProfile() {
    return stores_.profiles.at(static_cast<std::size_t>(stores_.index.current_profile_index));
}

void CMainWnd::ReloadPages() {
    for (std::size_t i = 0; i < kPageCount; ++i)
        if (page_ready_[i])
            pages_[i]->ReloadFromProfile();
    UpdateTray();
}

void CMainWnd::RequestDownload() {
    ++downloads_pending_;
    if (ring_) {
        ring_->show();
        ring_->raise();
    }
    ShowApplyRunning(true);
    device_->RequestDownload(CurrentProfile());
}

void CMainWnd::RequestButtonRefresh() {
    PostAppMessageTo(this, {kMsgButtonRefresh, 0, 0, {}});
}

bool CMainWnd::DeviceUsable() const {
    return device_ && device_->usable();
}

Status CMainWnd::SaveProfiles() {
    Status saved = SaveStores();
    if (!saved)
        ReportSaveFailure(saved);
    return saved;
}

void CMainWnd::WaitForSaves() const {
    if (writer_)
        writer_->WaitUntilWritten();
}

void CMainWnd::ReportSaveFailure(const Status& status) {
    DebugTrace("%s\r\n", status.error().c_str());
    TellOnce(kSaveFailedKey);
}

// A message box runs its own event loop, so the event that asked for it (a
// save failing on every DPI-button press, downloads finishing) can come
// again while it is open: the same message is then not stacked a second time.
void CMainWnd::TellOnce(const char* message_key) {
    if (!open_messages_.insert(message_key).second)
        return;
    dialogs_->Tell(this, QLatin1String(kWarningTitleKey), QLatin1String(message_key));
    open_messages_.erase(message_key);
}

// Page selection ---------------------------------------------------------

void CMainWnd::SelectPage(const QString& selector) {
    for (std::size_t i = 0; i < kPageTabs.size(); ++i) {
        const PageTab& tab = kPageTabs[i];
        if (selector != QLatin1String(tab.selector))
            continue;
        EnsurePageReady(i); // the tabs are in page order
        if (config_tab_)
            config_tab_->setCurrentIndex(tab.config_item);
        if (main_tab_ && tab.main_item >= 0)
            main_tab_->setCurrentIndex(tab.main_item);
        if (QWidget* title = FindControl(QStringLiteral("page_title_label")))
            SetPlainText(title, ControlText(FindControl(selector)));
        ArrangeTabOrder(); // the page may have made controls since
        return;
    }
}

void CMainWnd::UpdateDeviceState() {
    pill_timer_.stop();
    UpdateTray();
    const bool usable = device_ && device_->usable();
    SetStatePill(usable            ? QStringLiteral("device_connected_text")
                 : PluginMissing() ? QStringLiteral("device_plugin_absent_text")
                                   : QStringLiteral("device_absent_text"),
                 usable ? QStringLiteral("connected") : QStringLiteral("absent"));
}

// Tray -------------------------------------------------------------------------

// The tray tells whether the mouse is there (its tip, and the logo greyed
// out when not) and which profile is current.
void CMainWnd::UpdateTray() {
    if (stores_.profiles.empty())
        return;
    const bool usable = DeviceUsable();
    if (!usable && absent_logo_.isNull() && !logo_.isNull())
        absent_logo_ = AbsentIcon(logo_); // made when first needed: most starts never need it
    tray_.SetIcon(usable || absent_logo_.isNull() ? logo_ : absent_logo_);
    tray_.SetTooltipText(LangText(QStringLiteral("tray_tip_text"),
                                  {LangText(QStringLiteral("mouse_name_text")),
                                   LangText(usable ? QStringLiteral("tray_connected_text")
                                                   : QStringLiteral("tray_absent_text")),
                                   ProfileName(CurrentProfile())}));
}

// The tray menu's profiles, the current one checked.
void CMainWnd::AddTrayProfiles(CMenuWnd& menu) {
    for (std::size_t i = 0; i < stores_.profiles.size(); ++i) {
        QAction* item =
            menu.AddItem(QLatin1String(kTrayProfilesMenu), kTrayProfilePrefix + QString::number(i),
                         ProfileName(stores_.profiles[i]));
        if (!item)
            return;
        item->setCheckable(true);
        item->setChecked(static_cast<int>(i) == CurrentProfileIndex());
    }
}

// A profile chosen in the tray menu is selected as in the combo, and sent to
// the mouse when it is there.
void CMainWnd::SwitchProfile(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= stores_.profiles.size() ||
        index == CurrentProfileIndex())
        return;
    profile_bar_->SelectItem(index);
    if (DeviceUsable())
        RequestDownload();
}

// Notifications ------------------------------------------------------------

void CMainWnd::Notify(const Notification& notification) {
    switch (notification.type) {
    case NotifyType::Click:
        OnClick(notification);
        break;
    case NotifyType::SelectChanged:
        SelectPage(notification.name);
        break;
    case NotifyType::ItemSelect:
        if (notification.name == u"profile_combo")
            profile_bar_->Select(static_cast<int>(notification.wParam));
        break;
    case NotifyType::KillFocus:
        profile_bar_->CheckRename(notification.name);
        break;
    default:
        break;
    }
}

void CMainWnd::OnClick(const Notification& notification) {
    static constexpr std::array<ClickRoute, 6> kClicks = {{
        {"min_btn", &CMainWnd::Minimize},
        {"exit_btn", &CMainWnd::HideToTray},
        {"logo_btn", &CMainWnd::OpenWebsite},
        {"btn_apply", &CMainWnd::RequestDownload},
        {"skin_btn", &CMainWnd::ToggleTheme},
        {"setting_btn", &CMainWnd::OpenSettings},
    }};
    for (const ClickRoute& route : kClicks) {
        if (notification.name == QLatin1String(route.name)) {
            (this->*route.handler)();
            return;
        }
    }
    profile_bar_->OnClick(notification.name);
}

void CMainWnd::Minimize() {
    showMinimized();
}

void CMainWnd::HideToTray() {
    if (!DesktopHasTray()) {
        DestroyWindow(); // nowhere to hide to: closing ends the program
        return;
    }
    hide();
    NoteStillRunning();
}

void CMainWnd::OpenWebsite() {
    const QString site = LangText(QStringLiteral("website_text"));
    if (!site.isEmpty() && site != u"website_text")
        QDesktopServices::openUrl(QUrl::fromUserInput(site));
}

// The window's own close (Alt+F4, the window manager) only hides it, to the
// tray; without one it ends the program.
void CMainWnd::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (!ended_)
        HideToTray();
}

// Application messages -------------------------------------------------------

intptr_t CMainWnd::HandleCustomMessage(const WindowMessage& message, bool& handled) {
    static constexpr std::array<MessageRoute, 11> kMessages = {{
        {kMsgTray, &CMainWnd::OnTray},
        {kMsgMenuCommand, &CMainWnd::OnMenuCommand},
        {kMsgSecondInstance, &CMainWnd::OnSecondInstance},
        {kMsgButtonRefresh, &CMainWnd::OnToButtonPage},
        {kMsgDpiOverlay, &CMainWnd::OnShowDpi},
        {kMsgHookKey, &CMainWnd::OnToMacroPage},
        {kMsgHookMouse, &CMainWnd::OnToMacroPage},
        {kMsgDeviceEvent, &CMainWnd::OnDeviceButton},
        {kMsgDevicePresence, &CMainWnd::OnDevicePresence},
        {kMsgDownloadFinished, &CMainWnd::OnDownloadFinished},
        {kMsgStoreWriteFailed, &CMainWnd::OnStoreWriteFailed},
    }};
    handled = false;
    if (ended_)
        return 0;
    for (const MessageRoute& route : kMessages)
        if (route.msg == message.msg)
            handled = (this->*route.handler)(message);
    return 0;
}

bool CMainWnd::OnTray(const WindowMessage& message) {
    DebugTrace("tray %ld\r\n", static_cast<long>(message.lParam));
    if (message.lParam == kTrayLeftButtonUp)
        BringForward();
    else if (message.lParam == kTrayRightButtonUp)
        OpenTrayMenu();
    return false;
}

void CMainWnd::OpenTrayMenu() {
    auto menu = CMenuWnd::Create(QStringLiteral("traymenu.xml"), this);
    if (!menu) {
        DebugTrace("%s\r\n", menu.error().c_str());
        return;
    }
    AddTrayProfiles(**menu);
    (*menu)->installEventFilter(new TrayClickThrough(tray_, this, *menu));
    (*menu)->Popup(QCursor::pos() - QPoint(0, kTrayMenuLift));
}

bool CMainWnd::OnMenuCommand(const WindowMessage& message) {
    const QString& name = message.text;
    if (const auto profile = TrayProfileIndex(name)) {
        SwitchProfile(*profile);
        return false;
    }
    for (const MenuCommand& command : kMenuCommands) {
        if (name.compare(QLatin1String(command.name), Qt::CaseInsensitive) != 0)
            continue;
        const QString canonical = QLatin1String(command.name);
        switch (command.target) {
        case MenuTarget::Configuration:
            BringForward();
            break;
        case MenuTarget::Exit:
            DestroyWindow();
            break;
        case MenuTarget::ImportProfile:
            profile_bar_->Import();
            break;
        case MenuTarget::ExportProfile:
            profile_bar_->Export();
            break;
        case MenuTarget::MacroPage:
            Page(PageId::Macro).HandleMenuCommand(canonical);
            break;
        case MenuTarget::GunPage:
            Page(PageId::Gun).HandleMenuCommand(canonical);
            break;
        }
        return false;
    }
    Page(PageId::Button).HandleMenuCommand(name);
    return false;
}

bool CMainWnd::OnSecondInstance(const WindowMessage&) {
    BringForward();
    return true;
}

bool CMainWnd::OnToButtonPage(const WindowMessage& message) {
    Page(PageId::Button).HandleMessage(message);
    return true;
}

bool CMainWnd::OnToMacroPage(const WindowMessage& message) {
    Page(PageId::Macro).HandleMessage(message);
    return true;
}

// Shows or updates the overlay and restarts its 2000 ms.
bool CMainWnd::OnShowDpi(const WindowMessage& message) {
    const QString text = DpiOverlayText(description_.sensor_id, static_cast<int>(message.lParam));
    dpi_timer_.start();
    PrepareDpiOverlay();
    if (dpi_msg_) {
        dpi_msg_->SetText(text);
        dpi_msg_->show();
    }
    return true;
}

// The overlay is made once, hidden, when the program is first idle, and then
// only shown and hidden: a press of the mouse's DPI button never waits for a
// window to be built.
void CMainWnd::PrepareDpiOverlay() {
    if (dpi_msg_ || ended_)
        return;
    auto* overlay = new CDPIMsg(QString(), this);
    if (Status created = overlay->Create(QStringLiteral("DPIWnd")); !created) {
        DebugTrace("%s\r\n", created.error().c_str());
        delete overlay;
        return;
    }
    dpi_msg_ = overlay;
}

// Once the start is over, the overlay gets its styles and its window on the
// desktop, and the message box the window's questions use is made: neither
// the first DPI change nor the first question waits for that. One step per
// turn of the event loop, so none holds the window up for long.
void CMainWnd::PrepareWindows() {
    if (ended_)
        return;
    const bool more = (dpi_msg_ && dpi_msg_->PrepareWindowStep()) || CMsgWnd::PrepareStep(this);
    if (more)
        QTimer::singleShot(0, this, &CMainWnd::PrepareWindows);
}

CDPIMsg* CMainWnd::DpiOverlay() const {
    return dpi_msg_ && dpi_msg_->isVisible() ? dpi_msg_.data() : nullptr;
}

void CMainWnd::CloseDpiOverlay() {
    dpi_timer_.stop();
    if (dpi_msg_)
        dpi_msg_->hide();
}

bool CMainWnd::OnDeviceButton(const WindowMessage& message) {
    const DeviceEventOutcome outcome =
        OnDeviceButtonEvent(message.wParam, message.lParam, CurrentProfile());
    if (!outcome.changed())
        return true;
    for (std::size_t i = 0; i < kPageCount; ++i)
        if (page_ready_[i]) // a page built later loads the changed profile then
            pages_[i]->OnDeviceChange(outcome);
    if (outcome.overlay_dpi_value)
        PostAppMessageTo(this, {kMsgDpiOverlay, 0, *outcome.overlay_dpi_value, {}});
    if (outcome.save_profiles)
        if (Status saved = store_->SaveProfiles(stores_.profiles); !saved)
            ReportSaveFailure(saved);
    return true;
}

bool CMainWnd::OnDevicePresence(const WindowMessage& message) {
    if (message.wParam == 1) {
        device_->ArriveInBackground(LiftOffExchangeNow(), [this](PresenceChange) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    WaitForDeviceExchange();
                    UpdateDeviceState();
                },
                Qt::QueuedConnection);
        });
        return true;
    }
    const PresenceChange change = device_->OnDevicePresence(message.wParam);
    if (change == PresenceChange::kRemoved && DesktopHasTray())
        hide();
    UpdateDeviceState();
    return true;
}

// A download ended: the busy indicator goes when it was the last one asked
// for, and the stores take what was sent. Frames or packets the mouse did not
// take were skipped, not retried: the user hears of it.
bool CMainWnd::OnDownloadFinished(const WindowMessage& message) {
    if (downloads_pending_ > 0)
        --downloads_pending_;
    if (downloads_pending_ == 0 && ring_)
        ring_->hide();
    if (downloads_pending_ == 0) {
        ShowApplyRunning(false);
        ShowApplied();
    }
    if (Status saved = SaveStores(); !saved)
        ReportSaveFailure(saved);
    const auto tally = device_->TakeTally(static_cast<uint64_t>(message.lParam));
    if (tally && !tally->AllAccepted()) {
        DebugTrace("download %ld: %d of %d frames and %d of %d packets refused\r\n",
                   static_cast<long>(message.lParam), tally->refused_frames, tally->frames,
                   tally->refused_packets, tally->packets);
        TellOnce(kDownloadRefusedKey);
    }
    return true;
}

bool CMainWnd::OnStoreWriteFailed(const WindowMessage& message) {
    ReportSaveFailure(Error{message.text.toStdString()});
    return true;
}

// Apply feedback --------------------------------------------------------------

// While a download runs, Apply waits for it instead of queueing another.
void CMainWnd::ShowApplyRunning(bool running) {
    if (QWidget* apply = FindControl(QStringLiteral("btn_apply")))
        apply->setEnabled(!running);
}

// The status pill says "applied" for a while, then the mouse's state again.
void CMainWnd::ShowApplied() {
    SetStatePill(QStringLiteral("applied_text"), QStringLiteral("applied"));
    pill_timer_.start();
}

void CMainWnd::SetStatePill(const QString& text_key, const QString& state) {
    QWidget* label = FindControl(QStringLiteral("device_state_label"));
    if (!label)
        return;
    SetTextKey(label, text_key);
    label->setProperty("state", state);
    label->style()->unpolish(label);
    label->style()->polish(label);
}

// Data.bin and profile.bin, as a download leaves them.
Status CMainWnd::SaveStores() {
    Status saved = store_->SaveCurrentIndex(stores_.index);
    if (saved)
        saved = store_->SaveProfiles(stores_.profiles);
    return saved;
}

} // namespace mousecfg
