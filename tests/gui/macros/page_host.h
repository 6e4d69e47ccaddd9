#pragma once
// The macro page in a window of the main skin on a temporary Data folder: a
// small PageContext of its own (no program behind it), scripted answers to
// questions and file dialogs, a fake input hook whose reports travel as the
// real ones do (callback, posted message, page), and a clock the test moves.

#include "common/name_text.h"
#include "macros/macro_name_wnd.h"
#include "macros/macro_page.h"
#include "model/profile_defaults.h"
#include "model/record_file.h"
#include "support/kit_fixture.h"
#include "support/scripted_dialogs.h"
#include "uikit/controls.h"
#include "uikit/skin_list.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace mousecfg::testing {

// The plug-in's calls, and its callback so a test can report input.
struct FakeHookState {
    std::vector<std::string> calls;
    HookMessageCallback keyboard = nullptr;
    HookMessageCallback mouse = nullptr;
    void* keyboard_ctx = nullptr;
    void* mouse_ctx = nullptr;
    bool keyboard_on = false;
    bool mouse_on = false;
    unsigned scan_a = 30; // where the layout puts virtual key A (0: no keyboard)
};
inline FakeHookState g_fake_hook;

inline HookFunctions FakeHookTable() {
    HookFunctions f;
    f.HookAbiVersion = [] { return HOOK_ABI_VERSION; };
    f.installhook = [](HookMessageCallback cb, void* ctx) {
        g_fake_hook.calls.push_back("installhook");
        g_fake_hook.keyboard = cb;
        g_fake_hook.keyboard_ctx = ctx;
    };
    f.enablehook = [](int on) { g_fake_hook.keyboard_on = on != 0; };
    f.removehook = [] {
        g_fake_hook.calls.push_back("removehook");
        g_fake_hook.keyboard = nullptr;
    };
    f.installmousehook = [](HookMessageCallback cb, void* ctx) {
        g_fake_hook.calls.push_back("installmousehook");
        g_fake_hook.mouse = cb;
        g_fake_hook.mouse_ctx = ctx;
    };
    f.enablemousehook = [](int on) { g_fake_hook.mouse_on = on != 0; };
    f.removemousehook = [] {
        g_fake_hook.calls.push_back("removemousehook");
        g_fake_hook.mouse = nullptr;
    };
    f.MouseMoveHook = [] {};
    // A French-like layout: A sits where Q is; other letters where US has them.
    f.HookScanCode = [](unsigned vk) -> unsigned {
        if (vk == 'A')
            return g_fake_hook.scan_a;
        return vk == 'B' ? 48 : 0;
    };
    return f;
}

// The main skin with the macro page shown, as the program's window would.
class PageHost final : public WindowImplBase, public PageContext {
  public:
    PageHost(CMacroPage& page, const std::filesystem::path& data) : page_(page), store_(data) {
        AddVirtualWnd(QStringLiteral("MacroPage"), &page_);
        stores_.profiles.push_back(MakeDefaultRecord(3335));
        SetAppMessageWindow(this);
    }
    ~PageHost() override {
        RemoveVirtualWnd(QStringLiteral("MacroPage"));
        ReleaseAppMessageWindow(this);
    }

    ProfileRecord& CurrentProfile() override { return stores_.profiles.at(0); }
    int CurrentProfileIndex() const override { return 0; }
    LoadedStores& Stores() override { return stores_; }
    const StoreFiles& Store() const override { return store_; }
    const DeviceDescription& Description() const override { return description_; }
    UserDialogs& Dialogs() override { return scripted_; }
    QWidget* DialogOwner() override { return this; }
    void WireControls(QWidget* root) override { WindowImplBase::WireControls(root); }
    void RequestButtonRefresh() override { ++button_refreshes; }
    void ReloadPages() override { page_.ReloadFromProfile(); }
    void RequestDownload() override {}
    bool DeviceUsable() const override { return true; }
    Status SaveProfiles() override { return store_.SaveProfiles(stores_.profiles); }
    void ReportSaveFailure(const Status& status) override {
        save_failures.push_back(status.error());
    }

    // Shows the page on the macros library given.
    void Start(std::vector<MacroRecord> macros) {
        stores_.macros = std::move(macros);
        ASSERT_TRUE(store_.SaveMacros(stores_.macros).ok());
        const Status created = Create(QStringLiteral("Mouse Driver"));
        ASSERT_TRUE(created) << (created ? "" : created.error());
        show();
        activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(this));
        ShowMacroPage(true);
    }
    // The macro page's tab, or another one.
    void ShowMacroPage(bool shown) {
        if (auto* tabs = FindControl<QStackedWidget>(QStringLiteral("config_tab")))
            tabs->setCurrentIndex(shown ? 1 : 0);
    }

    // What the page asked and the answers it gets; a question left
    // unscripted is confirmed.
    std::shared_ptr<ScriptedDialogs::Shared> script = [] {
        auto shared = std::make_shared<ScriptedDialogs::Shared>();
        shared->unscripted_answer = 1;
        return shared;
    }();
    ScriptedDialogs::Shared& dialogs = *script;
    int button_refreshes = 0;
    std::vector<std::string> save_failures;
    std::vector<QString> menu_commands_seen;

  protected:
    QString GetSkinFile() const override { return QStringLiteral("main.xml"); }
    QString GetWindowClassName() const override { return QStringLiteral("PageHost"); }
    void InitWindow() override {
        page_.SetContext(this, FindControl(QStringLiteral("MacroPage")));
        page_.InitPage();
        page_.ReloadFromProfile();
    }
    intptr_t HandleCustomMessage(const WindowMessage& message, bool& handled) override {
        handled = message.msg == kMsgHookKey || message.msg == kMsgHookMouse;
        if (handled)
            page_.HandleMessage(message);
        if (message.msg == kMsgMenuCommand) {
            menu_commands_seen.push_back(message.text);
            handled = page_.HandleMenuCommand(message.text);
        }
        return 0;
    }

  private:
    ScriptedDialogs scripted_{script};
    CMacroPage& page_;
    StoreFiles store_;
    LoadedStores stores_;
    DeviceDescription description_;
};

inline MacroRecord Folder(std::u16string_view name) {
    MacroRecord record{};
    WriteName(record.folder_name, name);
    record.is_folder = 1;
    return record;
}
// A macro with actions written as {code, kind, delay} triples.
inline MacroRecord Macro(std::u16string_view folder, std::u16string_view name,
                         std::initializer_list<std::array<int, 3>> actions = {},
                         bool locked = false) {
    MacroRecord record{};
    WriteName(record.folder_name, folder);
    WriteName(record.macro_name, name);
    record.loop_count = 1;
    record.locked = locked ? 1 : 0;
    for (const auto& a : actions) {
        MacroAction& entry = record.actions[record.action_count++];
        entry.code = static_cast<std::uint8_t>(a[0]);
        entry.kind = static_cast<std::uint8_t>(a[1]);
        entry.delay_ms = static_cast<std::uint16_t>(a[2]);
    }
    return record;
}

class MacroPageFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        UseTestSkins();
        g_fake_hook = {};
    }

    // Builds the page over `macros`; `hook` decides whether Hook.so works.
    void Start(std::vector<MacroRecord> macros, bool hook_works = true) {
        g_fake_hook.scan_a = hook_works ? 16 : 0;
        page_ = std::make_unique<CMacroPage>(
            [] { return HookLibrary::Bind(FakeHookTable(), "fake Hook.so"); },
            [this] { return now_us_; });
        host_ = std::make_unique<PageHost>(*page_, DataPath() / "Data");
        host_->Start(std::move(macros));
    }
    void TearDown() override {
        host_.reset();
        page_.reset();
    }

    template <class T = QWidget> T* Find(const char* name) const {
        T* control = host_->FindControl<T>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    CList& MacroList() const { return *Find<CList>("macro_list"); }
    CList& ActionList() const { return *Find<CList>("macro_action_list"); }
    QString RowLabel(int row, const char* label) const {
        QWidget* control = ActionList().RowControl(row, QLatin1String(label));
        return control ? ControlText(control) : QStringLiteral("<none>");
    }

    // Chooses a row as the user would (the list reports "itemselect").
    void ChooseMacro(int row) { MacroList().setCurrentRow(row); }
    void ChooseAction(int row) { ActionList().setCurrentRow(row); }
    void Click(const char* name) { QTest::mouseClick(Find<QAbstractButton>(name), Qt::LeftButton); }
    // Types into a field and leaves it, as the user would.
    void Type(const char* name, const QString& text) {
        QLineEdit* edit = Find<QLineEdit>(name);
        host_->activateWindow(); // a dialog may have had it
        EXPECT_TRUE(QTest::qWaitForWindowActive(host_.get()));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        edit->clearFocus();
    }
    // Answers the next name dialog with `text` (OK) or cancels it, once it
    // is up (its modal loop runs the answer).
    void AnswerName(const QString& text, bool ok = true) {
        auto* poll = new QTimer(host_.get());
        auto tries = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, [poll, tries, text, ok] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<CMacroNameWnd*>(w);
                if (!dialog || !dialog->isVisible())
                    continue;
                poll->deleteLater();
                poll->stop();
                dialog->FindControl<QLineEdit>(QStringLiteral("edit_name"))->setText(text);
                QTest::mouseClick(dialog->FindControl<QAbstractButton>(
                                      ok ? QStringLiteral("ok_btn") : QStringLiteral("cancel_btn")),
                                  Qt::LeftButton);
                return;
            }
            if (++*tries > 300) {
                ADD_FAILURE() << "no name dialog came up";
                poll->stop();
                poll->deleteLater();
            }
        });
        poll->start(10);
    }
    // A menu item chosen: message 1027 with its name, as the menus send it.
    void Menu(const char* item) { SendAppMessage(kMsgMenuCommand, 0, 0, QLatin1String(item)); }
    // An input report from the plug-in's thread, then its handling.
    void Report(std::int64_t after_ms, unsigned msg, uintptr_t value, intptr_t detail) {
        now_us_ += after_ms * 1000;
        const bool keyboard = msg == kMsgHookKey;
        HookMessageCallback cb = keyboard ? g_fake_hook.keyboard : g_fake_hook.mouse;
        const bool on = keyboard ? g_fake_hook.keyboard_on : g_fake_hook.mouse_on;
        if (cb && on)
            cb(keyboard ? g_fake_hook.keyboard_ctx : g_fake_hook.mouse_ctx, msg, value, detail);
        QCoreApplication::processEvents();
    }

    const MacroRecord& Stored(std::size_t index) const { return host_->Stores().macros.at(index); }
    std::vector<MacroRecord> OnDisk() const {
        std::ifstream file(host_->Store().PathOf("macro.bin"), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                              std::istreambuf_iterator<char>()};
        return RecordsFromBytes<MacroRecord>(bytes);
    }

    std::filesystem::path DataPath() const { return data_.path().toStdString(); }

    QTemporaryDir data_;
    std::int64_t now_us_ = 1'000'000;
    std::unique_ptr<CMacroPage> page_;
    std::unique_ptr<PageHost> host_;
};

} // namespace mousecfg::testing
