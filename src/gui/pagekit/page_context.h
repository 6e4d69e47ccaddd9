#pragma once
// The one view of the main window that a page, a page's dialog and the profile
// bar have: the state they edit, the services they call. The main window
// implements it; a page test implements it with a small fake. Pages and
// dialogs never see the window itself.

#include "common/result.h"
#include "config/device_description.h"
#include "device/pointer_settings.h"
#include "model/profile_record.h"
#include "model/store_files.h"

class QWidget;

namespace mousecfg {

class UserDialogs;

class PageContext {
  public:
    virtual ~PageContext() = default;

    // The profile being edited (a reference into the profile list) and its
    // index in that list.
    virtual ProfileRecord& CurrentProfile() = 0;
    virtual int CurrentProfileIndex() const = 0;
    // The profile list, the macro and gun libraries and Data.bin's index.
    virtual LoadedStores& Stores() = 0;
    // The store files in P/Data; every save goes through them.
    virtual const StoreFiles& Store() const = 0;
    // Data.ini and the factory-default profile, read once at start.
    virtual const DeviceDescription& Description() const = 0;

    // Confirmations, messages and file names.
    virtual UserDialogs& Dialogs() = 0;
    // The window that owns a page's dialogs: they centre over it and cover it
    // with its covering layer ("disable_window_ver") while they run.
    virtual QWidget* DialogOwner() = 0;
    // Wires controls a page builds after start (its own skin, list rows) to
    // the window's notifications.
    virtual void WireControls(QWidget* root) = 0;

    // Message 1127: the button page redraws its captions.
    virtual void RequestButtonRefresh() = 0;
    // Every page loads again from the current profile.
    virtual void ReloadPages() = 0;
    // Sends the current profile to the mouse (the busy ring shows meanwhile).
    virtual void RequestDownload() = 0;
    // Whether the mouse is connected and usable.
    virtual bool DeviceUsable() const = 0;
    // Which host pointer settings this desktop lets a download change.
    virtual PointerHost HostPointer() const { return {}; }

    // Saves Data.bin and profile.bin; a failure is shown to the user.
    virtual Status SaveProfiles() = 0;
    // Tells the user that a store could not be written.
    virtual void ReportSaveFailure(const Status& status) = 0;
};

} // namespace mousecfg
