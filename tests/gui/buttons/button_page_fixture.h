#pragma once
// The button page on a fake page context, with its dialogs scripted: each
// dialog records the values it was opened with and answers OK (giving the
// scripted result) or Cancel. Libraries of one macro folder and one gun
// folder are at hand.

#include "common/name_text.h"
#include "pages/button_page.h"
#include "support/page_fixture.h"
#include "uikit/language.h"

#include <QPushButton>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace mousecfg::testing {

class ScriptedButtonDialogs final : public ButtonPageDialogs {
  public:
    std::vector<ButtonDialog> opened;
    bool accept = true;
    // What each dialog was opened with, and what it answers on OK.
    ShortcutChoice shortcut_start, shortcut_result;
    FireClickChoice fire_start, fire_result;
    MacroChoice macro_start, macro_result;
    GunChoice gun_start, gun_result;

    bool EditShortcut(PageContext&, ShortcutChoice& choice) override {
        return Answer(ButtonDialog::kShortcut, choice, shortcut_start, shortcut_result);
    }
    bool EditFireClick(PageContext&, FireClickChoice& choice) override {
        return Answer(ButtonDialog::kFireClick, choice, fire_start, fire_result);
    }
    bool SelectMacro(PageContext&, MacroChoice& choice) override {
        return Answer(ButtonDialog::kSelectMacro, choice, macro_start, macro_result);
    }
    bool SelectGun(PageContext&, GunChoice& choice) override {
        return Answer(ButtonDialog::kSelectGun, choice, gun_start, gun_result);
    }

  private:
    template <class Choice>
    bool Answer(ButtonDialog dialog, Choice& choice, Choice& start, const Choice& result) {
        opened.push_back(dialog);
        start = choice;
        if (accept)
            choice = result;
        return accept;
    }
};

inline MacroRecord MacroItem(std::u16string_view folder, std::u16string_view name, int actions,
                             bool locked = false) {
    MacroRecord record{};
    WriteName(record.folder_name, folder);
    WriteName(record.macro_name, name);
    record.is_folder = name.empty() ? 1 : 0;
    record.locked = locked ? 1 : 0;
    record.loop_count = 1;
    record.action_count = static_cast<std::uint16_t>(actions);
    for (int i = 0; i < actions; ++i)
        record.actions[i] = {0, static_cast<std::uint8_t>(4 + i), 1, 0, 30, 0, 0, 0};
    return record;
}

inline GunRecord GunItem(std::u16string_view folder, std::u16string_view name, int bullets,
                         bool locked = false) {
    GunRecord record{};
    WriteName(record.folder_name, folder);
    WriteName(record.gun_name, name);
    record.is_folder = name.empty() ? 1 : 0;
    record.locked = locked ? 1 : 0;
    record.bullet_count = static_cast<std::uint8_t>(bullets);
    for (int i = 0; i < bullets; ++i)
        record.bullets[i] = {1, 2, {0, 0}, 100};
    return record;
}

// Two macro folders (Games with a macro and an empty one, Work with a locked
// macro) and one gun folder (Rifles: ak and the locked m4).
inline void FillLibraries(LoadedStores& stores) {
    stores.macros = {MacroItem(u"Games", u"", 0), MacroItem(u"Games", u"Reload", 3),
                     MacroItem(u"Games", u"Empty", 0), MacroItem(u"Work", u"", 0),
                     MacroItem(u"Work", u"Mail", 2, true)};
    stores.guns = {GunItem(u"Rifles", u"", 0), GunItem(u"Rifles", u"ak", 5),
                   GunItem(u"Rifles", u"m4", 4, true)};
}

class ButtonPageTest : public ::testing::Test {
  protected:
    ButtonPageTest() {
        auto dialogs = std::make_unique<ScriptedButtonDialogs>();
        dialogs_ = dialogs.get();
        page_ = std::make_unique<CButtonPage>(std::move(dialogs));
        FillLibraries(context_.Stores());
        area_ = context_.PageArea();
        context_.Attach(*page_, PageId::Button);
    }

    ProfileRecord& Profile() { return context_.CurrentProfile(); }
    QWidget* Control(const QString& name) { return area_->findChild<QWidget*>(name); }
    QPushButton* Slot(int slot) {
        return qobject_cast<QPushButton*>(Control(QStringLiteral("button%1_btn").arg(slot + 1)));
    }
    // The whole caption of a slot control (shown elided when it is long).
    QString Caption(int slot) { return Slot(slot)->property("caption").toString(); }
    // Opens the slot's menu and applies `item` as the main window would.
    void Choose(int slot, const char* item) {
        page_->OpenActionMenu(slot);
        page_->HandleMenuCommand(QLatin1String(item));
    }

    FakePageContext context_;
    ScriptedButtonDialogs* dialogs_ = nullptr;
    std::unique_ptr<CButtonPage> page_;
    QWidget* area_ = nullptr; // the page's container
};

} // namespace mousecfg::testing
