/*
 * Gives the gun page tests a real skin window over an in-memory page context. GunContext answers
 * the page's PageContext calls from LoadedStores and a StoreFiles rooted in a temporary Data
 * folder, and it counts refreshes, profile saves and save failures. SetUp builds three default
 * profiles (index 1 current) and a five-record library, saves both, links two buttons to guns,
 * creates the main.xml window and loads the page. The helpers locate controls by skin name, type
 * into fields the way a user does, and read gun.bin back from disk. WhenNameDialogUp and
 * AnswerName queue work for the modal name dialog and must be called before the action that opens
 * it.
 */
#pragma once
// The gun page in the window's skin on a small page context: a temporary
// Data folder with three profiles (the second is current) and a gun library,
// scripted answers to questions and file dialogs, and a record of the
// refreshes and profile saves the page asked for.

#include "app/app_fixture.h"
#include "guns/gun_name_wnd.h"
#include "guns/gun_page.h"
#include "model/profile_defaults.h"
#include "model/record_file.h"
#include "support/kit_fixture.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace mousecfg::testing {

// Implements the page context with public members, so tests can read and change stores, counters
// and the owner directly.
class GunContext final : public PageContext {
  public:
    GunContext(const std::filesystem::path& data, std::shared_ptr<ScriptedDialogs::Shared> shared)
        : store(data), dialogs(std::move(shared)) {}

    ProfileRecord& CurrentProfile() override {
        // The current index must be a valid position in profiles; it is not checked here.
        return stores.profiles[static_cast<std::size_t>(stores.index.current_profile_index)];
    }
    int CurrentProfileIndex() const override { return stores.index.current_profile_index; }
    LoadedStores& Stores() override { return stores; }
    const StoreFiles& Store() const override { return store; }
    const DeviceDescription& Description() const override { return description; }
    UserDialogs& Dialogs() override { return dialogs; }
    QWidget* DialogOwner() override { return owner; }
    void WireControls(QWidget* root) override { owner->WireControls(root); }
    // Only counts the request; no refresh is performed.
    void RequestButtonRefresh() override { ++refreshes; }
    void ReloadPages() override {}
    void RequestDownload() override {}
    bool DeviceUsable() const override { return true; }
    // The count rises before the write, so profile_saves also includes saves that fail.
    Status SaveProfiles() override {
        ++profile_saves;
        return store.SaveProfiles(stores.profiles);
    }
    // Counts the failure only; the status itself is ignored.
    void ReportSaveFailure(const Status&) override { ++save_failures; }

    LoadedStores stores;
    StoreFiles store;
    DeviceDescription description;
    ScriptedDialogs dialogs;
    // Null until SetUp sets it; DialogOwner and WireControls depend on it.
    WindowImplBase* owner = nullptr;
    int refreshes = 0;
    int profile_saves = 0;
    int save_failures = 0;
};

// A folder record is zero-filled apart from its name and is_folder = 1.
inline GunRecord GunFolder(std::u16string_view name) {
    GunRecord record{};
    WriteName(record.folder_name, name);
    record.is_folder = 1;
    return record;
}

// Starts from the record kind's new-item defaults. A non-empty bullets list replaces the count and
// the leading bullets; an empty one keeps the defaults. The list must fit record.bullets and a
// uint8_t count, since the copy is unchecked.
inline GunRecord Gun(std::u16string_view folder, std::u16string_view name,
                     std::vector<GunBullet> bullets = {}) {
    GunRecord record = RecordKind<GunRecord>::kKind.new_item();
    WriteName(record.folder_name, folder);
    WriteName(record.gun_name, name);
    if (!bullets.empty()) {
        record.bullet_count = static_cast<std::uint8_t>(bullets.size());
        std::copy(bullets.begin(), bullets.end(), record.bullets);
    }
    return record;
}

class GunPageFixture : public ::testing::Test {
  protected:
    // Library: Rifles (ak with 3 bullets, vault locked), Pistols (p1).
    void SetUp() override {
        UseTestSkins();
        ASSERT_TRUE(home_.isValid());
        // emplace_back returns the new profile, so each name is written straight into it.
        for (const char16_t* name : {u"P0", u"P1", u"P2"})
            WriteName(context_.stores.profiles.emplace_back(MakeDefaultRecord(3335)).profile_name,
                      name);
        context_.stores.index.current_profile_index = 1;
        GunRecord vault = Gun(u"Rifles", u"vault", {{7, 7, {0, 0}, 70}});
        vault.locked = 1;
        // Library indices used throughout the tests: 0 Rifles, 1 ak, 2 vault, 3 Pistols, 4 p1.
        context_.stores.guns = {
            GunFolder(u"Rifles"),
            Gun(u"Rifles", u"ak", {{2, 5, {0, 0}, 30}, {-3, 4, {0, 0}, 20}, {0, 6, {0, 0}, 40}}),
            vault, GunFolder(u"Pistols"), Gun(u"Pistols", u"p1")};
        ASSERT_TRUE(context_.store.SaveGuns(context_.stores.guns));
        ASSERT_TRUE(context_.store.SaveProfiles(context_.stores.profiles));
        // A button of the current profile uses ak, one of another profile the locked gun.
        Entry(1, 16).gun_index = 1;
        Entry(0, 3).gun_index = 2;
        ASSERT_TRUE(host_.Create(QStringLiteral("Mouse Driver")));
        context_.owner = &host_;
        host_.AddVirtualWnd(QStringLiteral("GunPage"), &page_);
        // The context and root control must be set before InitPage, and ReloadFromProfile comes
        // last to fill the controls.
        page_.SetContext(&context_, host_.FindControl(QStringLiteral("GunPage")));
        page_.InitPage();
        page_.ReloadFromProfile();
    }
    // page_ is destroyed before host_, so it is unregistered here first so that the host never
    // refers to a destroyed page.
    void TearDown() override { host_.RemoveVirtualWnd(QStringLiteral("GunPage")); }

    ButtonEntry& Entry(int profile, int button) {
        return context_.stores.profiles[static_cast<std::size_t>(profile)]
            .buttons[static_cast<std::size_t>(button)];
    }
    template <class T = QWidget> T* Find(const QString& name) const {
        return host_.FindControl<T>(name);
    }
    QLineEdit* Field(const char* kind, int row) const {
        return Find<QLineEdit>(
            QStringLiteral("edit_zidan_%1_%2").arg(QLatin1String(kind)).arg(row));
    }
    QWidget* Row(int row) const { return Find(QStringLiteral("ver_zidan_num_%1").arg(row)); }
    // Uses isHidden rather than visibility, so rows count correctly even though the host is never
    // shown.
    int VisibleRows() const {
        int shown = 0;
        for (int row = 1; row <= kGunBulletCount; ++row)
            shown += Row(row)->isHidden() ? 0 : 1;
        return shown;
    }
    CList* List() const { return Find<CList>(QStringLiteral("gun_list")); }
    void SelectRow(int row) { List()->SelectRow(row); }
    void Click(const QString& name) {
        QWidget* control = Find(name);
        ASSERT_NE(control, nullptr) << name.toStdString();
        QTest::mouseClick(control, Qt::LeftButton);
    }
    // Types into a field as the user does and leaves it.
    void TypeAndLeave(QLineEdit* edit, const QString& text) {
        edit->clear();
        QTest::keyClicks(edit, text);
        // KillFocus is sent directly, so the stored-on-leave path runs without relying on real
        // focus changes.
        host_.SendNotify(edit, NotifyType::KillFocus);
    }
    // Reads gun.bin from disk, so the result shows only what the page has saved; a missing file
    // yields no bytes.
    std::vector<GunRecord> StoredGuns() const {
        std::ifstream file(context_.store.PathOf("gun.bin"), std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
        return RecordsFromBytes<GunRecord>(bytes);
    }
    QString DataFile(const QString& name) const {
        // Exported and imported files are placed in the temporary root, beside Data.
        return QString::fromStdString((home_path() / name.toStdString()).string());
    }
    std::filesystem::path home_path() const { return home_.path().toStdString(); }

    // Member order matters: home_ and dialogs_ must exist before context_ is built from them, and
    // host_ must exist before page_.
    QTemporaryDir home_;
    std::shared_ptr<ScriptedDialogs::Shared> dialogs_ = std::make_shared<ScriptedDialogs::Shared>();
    GunContext context_{home_path() / "Data", dialogs_};
    SkinWindow host_{QStringLiteral("main.xml")};
    CGunPage page_;
};

// Runs `act` on the gun name dialog once it is up.
inline void WhenNameDialogUp(std::function<void(CGunNameWnd&)> act) {
    // The zero-delay timer fires only once an event loop runs, for example the modal loop of the
    // dialog opened afterwards. WaitFor then polls the top-level widgets for a visible
    // CGunNameWnd, and an ASSERT failure returns only from this lambda.
    QTimer::singleShot(0, [act] {
        CGunNameWnd* dialog = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<CGunNameWnd*>(w); d && d->isVisible())
                    dialog = d;
            return dialog != nullptr;
        }));
        act(*dialog);
    });
}

// Types `text` into the dialog's name field and clicks OK.
inline void AnswerName(const QString& text) {
    // Clears the field, so the typed text replaces the name the dialog offered.
    WhenNameDialogUp([text](CGunNameWnd& dialog) {
        auto* edit = dialog.FindControl<QLineEdit>(QStringLiteral("edit_name"));
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::mouseClick(dialog.FindControl(QStringLiteral("ok_btn")), Qt::LeftButton);
    });
}

} // namespace mousecfg::testing
