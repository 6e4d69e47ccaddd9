/*
 * Opens the gun choice dialog over a library view built from the context's loaded stores, and
 * copies the result back only when the user confirms. The constructor passes the skin's combo and
 * list names, the library choice and the starting mode and colour to the shared item-selection
 * window.
 */
#include "guns/select_gun_wnd.h"

#include "guns/gun_library.h"
#include "pagekit/page_context.h"

namespace mousecfg {

CSelectGunWnd::CSelectGunWnd(QWidget* owner, LibraryChoice choice, const GunChoice& start,
                             ColorPicker pick_color)
    : CSelectItemWnd(owner, {"gun_combo", "gun_list"}, std::move(choice), start.mode, start.color,
                     std::move(pick_color)) {}

bool CSelectGunWnd::Run(PageContext& context, GunChoice& choice) {
    LoadedStores& stores = context.Stores();
    const GunLibrary library(stores.guns, stores.profiles, stores.index.current_profile_index,
                             context.Store());
    CSelectGunWnd dialog(context.DialogOwner(), LibraryChoice(library, choice.gun_index), choice,
                         ContextColorPicker(context));
    if (!dialog.RunModal())
        return false;
    choice = dialog.Choice();
    return true;
}

} // namespace mousecfg
