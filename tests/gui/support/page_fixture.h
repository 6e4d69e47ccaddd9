#pragma once
// A page's whole world without the main window: a PageContext over stores in
// a temporary Data folder, an 800 x 572 host window (test skin pagehost.ui)
// with one page container and the covering layer that dialogs centre over,
// scripted answers, and a count of what the page asked for. Page tests build
// their page on this and check the profile bytes and files.

#include "config/device_description.h"
#include "model/profile_defaults.h"
#include "model/store_files.h"
#include "pagekit/page_context.h"
#include "pagekit/setting_page.h"
#include "support/kit_fixture.h"
#include "support/scripted_dialogs.h"
#include "uikit/window_base.h"

#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace mousecfg::testing {

// The window a page under test lives in.
class PageHostWindow final : public WindowImplBase {
  public:
    PageHostWindow() = default;

  protected:
    QString GetSkinFile() const override { return QStringLiteral("pagehost.ui"); }
    QString GetWindowClassName() const override { return QStringLiteral("PageHost"); }
    Qt::WindowFlags GetWindowFlags() const override { return Qt::Window; }
};

class FakePageContext final : public PageContext {
  public:
    // Stores loaded from an empty Data folder (one default profile) for a
    // mouse with `sensor_id`.
    explicit FakePageContext(std::int32_t sensor_id = 3335)
        : files_(std::filesystem::path(dir_.path().toStdString()) / "Data") {
        description_.sensor_id = sensor_id;
        description_.MutableDefaultProfile() = MakeDefaultRecord(sensor_id);
        stores_ = files_.LoadAll(sensor_id, u"Profile");
        UseTestSkins();
        const Status created = window_.Create();
        EXPECT_TRUE(created) << (created ? "" : created.error());
    }

    // The page's container (inside the window) and the window itself.
    QWidget* PageArea() { return window_.FindControl(QStringLiteral("page_container")); }
    PageHostWindow& Window() { return window_; }
    bool CoverShown() const {
        const QWidget* cover = window_.FindControl(QLatin1String(kCoverControlName));
        return cover && !cover->isHidden(); // shown, though the window may not be
    }
    DeviceDescription& MutableDescription() { return description_; }
    ScriptedDialogs::Shared& Script() { return *script_; }

    // Gives `page` this context and the container, renamed to the page's
    // container name so the page's notifications reach it, then runs its
    // start-up as the main window does.
    void Attach(CSettingPage& page, PageId id) {
        const QString name = QLatin1String(kPageNames[static_cast<std::size_t>(id)]);
        QWidget* container = PageArea();
        container->setObjectName(name);
        window_.AddVirtualWnd(name, &page);
        page.SetContext(this, container);
        page.InitPage();
        page.ReloadFromProfile();
    }

    // What the page asked for.
    int button_refreshes = 0;
    int reloads = 0;
    int downloads = 0;
    int saves = 0;
    int save_failures = 0;
    bool device_usable = true;
    PointerHost pointer_host; // every setting, as on a desktop that has them all

    ProfileRecord& CurrentProfile() override {
        return stores_.profiles.at(static_cast<std::size_t>(stores_.index.current_profile_index));
    }
    int CurrentProfileIndex() const override { return stores_.index.current_profile_index; }
    LoadedStores& Stores() override { return stores_; }
    const StoreFiles& Store() const override { return files_; }
    const DeviceDescription& Description() const override { return description_; }
    UserDialogs& Dialogs() override { return dialogs_; }
    QWidget* DialogOwner() override { return &window_; }
    void WireControls(QWidget* root) override { window_.WireControls(root); }
    void RequestButtonRefresh() override { ++button_refreshes; }
    void ReloadPages() override { ++reloads; }
    void RequestDownload() override { ++downloads; }
    bool DeviceUsable() const override { return device_usable; }
    PointerHost HostPointer() const override { return pointer_host; }
    Status SaveProfiles() override {
        ++saves;
        Status saved = files_.SaveCurrentIndex(stores_.index);
        if (saved)
            saved = files_.SaveProfiles(stores_.profiles);
        if (!saved)
            ReportSaveFailure(saved);
        return saved;
    }
    void ReportSaveFailure(const Status&) override { ++save_failures; }

  private:
    QTemporaryDir dir_;
    StoreFiles files_;
    DeviceDescription description_;
    LoadedStores stores_;
    std::shared_ptr<ScriptedDialogs::Shared> script_ = std::make_shared<ScriptedDialogs::Shared>();
    ScriptedDialogs dialogs_{script_};
    PageHostWindow window_;
};

} // namespace mousecfg::testing
