/*
 * Runs the macro selection dialog on top of the shared item-selection base, which gets the combo
 * and list names, the repeat mode, the colour and the colour picker. This class adds only the
 * left-macro check box, whose state switches the "tab_macro" pages between index 0 and 1. Run
 * builds a read-only library view, starts the dialog from the caller's MacroChoice, and writes
 * Choice() back only when the dialog is accepted.
 */
#include "macros/select_macro_wnd.h"

#include "macros/macro_library.h"
#include "pagekit/page_context.h"

#include <QCheckBox>
#include <QStackedWidget>

namespace mousecfg {

CSelectMacroWnd::CSelectMacroWnd(QWidget* owner, LibraryChoice choice, const MacroChoice& start,
                                 ColorPicker pick_color)
    : CSelectItemWnd(owner, {"macro_combo", "macro_list"}, std::move(choice), start.mode,
                     start.color, std::move(pick_color)),
      left_macro_(start.left_macro) {}

MacroChoice CSelectMacroWnd::Choice() const {
    // Combines the base's selected item, mode and colour with the check-box state, which this
    // class keeps itself.
    return {SelectedItem(), Mode(), left_macro_, Color()};
}

bool CSelectMacroWnd::Run(PageContext& context, MacroChoice& choice) {
    LoadedStores& stores = context.Stores();
    const MacroLibrary library(stores.macros, stores.profiles, stores.index.current_profile_index,
                               context.Store());
    CSelectMacroWnd dialog(context.DialogOwner(), LibraryChoice(library, choice.macro_index),
                           choice, ContextColorPicker(context));
    if (!dialog.RunModal())
        return false;
    choice = dialog.Choice();
    return true;
}

void CSelectMacroWnd::InitWindow() {
    CSelectItemWnd::InitWindow();
    if (auto* check = FindControl<QCheckBox>(QStringLiteral("check_left_macro")))
        check->setChecked(left_macro_);
    ShowLeftMacro();
}

void CSelectMacroWnd::ShowLeftMacro() {
    if (auto* pages = FindControl<QStackedWidget>(QStringLiteral("tab_macro")))
        pages->setCurrentIndex(left_macro_ ? 1 : 0);
}

void CSelectMacroWnd::Notify(const Notification& notification) {
    // This click is handled here and returns early, so the base never sees clicks on this check
    // box.
    if (notification.type == NotifyType::CheckClick && notification.name == u"check_left_macro") {
        left_macro_ = notification.wParam != 0;
        ShowLeftMacro();
        return;
    }
    CSelectItemWnd::Notify(notification);
}

} // namespace mousecfg
