#pragma once
// The five setting pages as the main window sees them: notification pumps
// registered under their container names, plus the few calls the window makes
// into them. Each page fills in what it needs; the defaults do nothing. A page
// reaches the rest of the program only through its PageContext.

#include "common/result.h"
#include "device/device_events.h"
#include "pagekit/page_context.h"
#include "uikit/app_message.h"
#include "uikit/notify.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstddef>
#include <memory>

namespace mousecfg {

enum class PageId : std::size_t { Button, Performance, Light, Macro, Gun };
inline constexpr std::size_t kPageCount = 5;

// The container names in the skin, in registration order.
inline constexpr std::array<const char*, kPageCount> kPageNames = {
    "ButtonPage", "PerformancePage", "LightPage", "MacroPage", "GunPage"};

class CSettingPage : public CNotifyPump {
  public:
    // Initialisation step 1: what the page sees of the window, and its
    // container in the window's skin.
    void SetContext(PageContext* context, QWidget* container) {
        context_ = context;
        container_ = container;
    }
    // Initialisation step 7, after the controls exist.
    virtual void InitPage() {}
    // True (every page of this build) when the window initialises the page,
    // and loads it from the profile, only when it is first shown or something
    // else needs it, so the start builds only the page it shows. False for a
    // page that must exist from the start.
    virtual bool BuildsWhenShown() const { return true; }
    // The current profile changed as a whole (switch, reset, import).
    virtual void ReloadFromProfile() {}
    // The mouse changed a setting of the current profile with its own buttons.
    virtual void OnDeviceChange(const DeviceEventOutcome&) {}
    // Messages the window hands on (1127 to the button page, 1280/1281 to the
    // macro page); true when handled.
    virtual bool HandleMessage(const WindowMessage&) { return false; }
    // A menu command of this page (for the button page: any action item);
    // true when it was one.
    virtual bool HandleMenuCommand(const QString&) { return false; }

  protected:
    PageContext& Context() const { return *context_; }
    QWidget* Container() const { return container_; }
    // A control of this page by its skin name; null when the skin lacks it.
    QWidget* Control(const QString& name) const;
    template <class T> T* Control(const QString& name) const {
        return qobject_cast<T*>(Control(name));
    }
    // Loads the page's own skin file into its container (filling it) and
    // wires its controls; the error names the file.
    Status LoadPageSkin(const QString& skin_file);

  private:
    PageContext* context_ = nullptr;
    QPointer<QWidget> container_;
};

using SettingPages = std::array<std::unique_ptr<CSettingPage>, kPageCount>;

// The pages of this build, indexed by PageId.
SettingPages MakeSettingPages();

} // namespace mousecfg
