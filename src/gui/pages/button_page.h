#pragma once
// The button page ("ButtonPage"): the two layers' 32 slot controls around our
// drawing of the mouse. A click on a slot opens the action menu under it; the
// chosen item comes back from the main window as a menu command and is
// applied to that slot through the core's button rules, after a dialog for
// the items that need one. The page edits the current profile in memory only.

#include "pagekit/setting_page.h"
#include "settings/button_dialog_rules.h"

#include <QPointer>
#include <QString>
#include <memory>

class QPushButton;

namespace mousecfg {

class CMenuWnd;

// The dialogs the page opens, each modal over the covered main window; true
// when the user chose OK (then `choice` holds the result). Tests script their
// own.
class ButtonPageDialogs {
  public:
    virtual ~ButtonPageDialogs() = default;
    virtual bool EditShortcut(PageContext& context, ShortcutChoice& choice) = 0;
    virtual bool EditFireClick(PageContext& context, FireClickChoice& choice) = 0;
    virtual bool SelectMacro(PageContext& context, MacroChoice& choice) = 0;
    virtual bool SelectGun(PageContext& context, GunChoice& choice) = 0;
};

// The real dialogs: CShortcutWnd, CFireClickWnd, CSelectMacroWnd, CSelectGunWnd.
std::unique_ptr<ButtonPageDialogs> MakeButtonPageDialogs();

inline constexpr char kButtonMenuFile[] = "buttonmenu.xml";
inline constexpr char kOneLeftClickKey[] = "one_left_click_text";

class CButtonPage : public CSettingPage {
  public:
    // `dialogs`: the real ones when null.
    explicit CButtonPage(std::unique_ptr<ButtonPageDialogs> dialogs = nullptr);

    void InitPage() override;
    void ReloadFromProfile() override;
    void OnDeviceChange(const DeviceEventOutcome& outcome) override;
    bool HandleMessage(const WindowMessage& message) override;
    bool HandleMenuCommand(const QString& item) override;

    // Applies a menu item to the menu slot (the slot whose menu was opened);
    // a menu gives one command.
    void ApplyMenuCommand(const QString& item);
    // The slot control's text from entry `slot` of the current profile.
    void RefreshButtonCaption(int slot);
    // Shows layer `mode` (0 office, else game) and selects its option.
    void ShowButtonMode(int mode);

    // Opens the action menu under slot control `slot` + 1 (null when the menu
    // file cannot be read).
    CMenuWnd* OpenActionMenu(int slot);
    int MenuSlot() const { return menu_slot_; }

  private:
    void OnClick(const Notification& notification);
    void OnSelectChanged(const Notification& notification);
    void OnMouseEnter(const Notification& notification);
    void OnMouseLeave(const Notification& notification);

    void RefreshAll();
    void ShowHighlight(int picture);
    void RunDialogCommand(int slot, ButtonDialog dialog);
    void RefreshSlots(const std::vector<int>& changed);

    std::unique_ptr<ButtonPageDialogs> dialogs_;
    int menu_slot_ = -1;
    QPointer<CMenuWnd> menu_;
};

// The slot a control name "button%d_btn" stands for (0..31), or -1.
int SlotOfControl(const QString& name);

} // namespace mousecfg
