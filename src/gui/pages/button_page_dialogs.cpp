/*
 * Supplies the desktop ButtonPageDialogs: each override passes its context and choice to the
 * matching window's static Run and returns that result unchanged, so true still means OK with the
 * choice filled in.
 */
#include "guns/fire_click_wnd.h"
#include "guns/select_gun_wnd.h"
#include "macros/select_macro_wnd.h"
#include "macros/shortcut_wnd.h"
#include "pages/button_page.h"

namespace mousecfg {
namespace {

class DesktopButtonDialogs final : public ButtonPageDialogs {
  public:
    bool EditShortcut(PageContext& context, ShortcutChoice& choice) override {
        return CShortcutWnd::Run(context, choice);
    }
    bool EditFireClick(PageContext& context, FireClickChoice& choice) override {
        return CFireClickWnd::Run(context, choice);
    }
    bool SelectMacro(PageContext& context, MacroChoice& choice) override {
        return CSelectMacroWnd::Run(context, choice);
    }
    bool SelectGun(PageContext& context, GunChoice& choice) override {
        return CSelectGunWnd::Run(context, choice);
    }
};

} // namespace

// Each call builds a fresh instance, which the caller owns.
std::unique_ptr<ButtonPageDialogs> MakeButtonPageDialogs() {
    return std::make_unique<DesktopButtonDialogs>();
}

} // namespace mousecfg
