/*
 * Builds the gun library's name dialog from the shared CLibraryNameWnd. The texts are chosen by
 * NameDialogMode from kTexts, and names are validated by a LibraryNameCheck over the given library
 * and request. Ask runs it modally and returns the accepted name.
 */
#include "guns/gun_name_wnd.h"

namespace mousecfg {
namespace {

// By NameDialogMode: add folder, add gun, rename folder, rename gun.
constexpr NameDialogTexts kTexts = {{
    {"add_gun_dir_text", "input_gun_dir_text"},
    {"add_gun_text", "input_gun_text"},
    {"rename_gun_dir_text", "input_gun_dir_text"},
    {"rename_gun_text", "input_gun_text"},
}};

} // namespace

CGunNameWnd::CGunNameWnd(QWidget* owner, const GunLibrary& library, UserDialogs& dialogs,
                         LibraryNameRequest request)
    : CLibraryNameWnd(owner, kTexts, LibraryNameCheck(library, request), dialogs, request) {}

std::optional<std::u16string> CGunNameWnd::Ask(QWidget* owner, const GunLibrary& library,
                                               UserDialogs& dialogs, LibraryNameRequest request) {
    // The request is moved into the dialog; the caller's copy is not used afterwards.
    CGunNameWnd dialog(owner, library, dialogs, std::move(request));
    return RunDialog(dialog, QStringLiteral("EditGunName"));
}

} // namespace mousecfg
