/*
 * Gives the macro wording to the shared library name dialog. kTexts picks the title and prompt
 * keys by NameDialogMode, and a LibraryNameCheck bound to the macro library and the request checks
 * the typed name. Ask builds the dialog and runs it as the window named EditMacroName.
 */
#include "macros/macro_name_wnd.h"

namespace mousecfg {
namespace {

// By NameDialogMode: add folder, add macro, rename folder, rename macro.
constexpr NameDialogTexts kTexts = {{
    {"add_macro_dir_text", "input_macro_dir_text"},
    {"add_macro_text", "input_macro_text"},
    {"rename_macro_dir_text", "input_macro_dir_text"},
    {"rename_macro_text", "input_macro_text"},
}};

} // namespace

CMacroNameWnd::CMacroNameWnd(QWidget* owner, const MacroLibrary& library, UserDialogs& dialogs,
                             LibraryNameRequest request)
    : CLibraryNameWnd(owner, kTexts, LibraryNameCheck(library, request), dialogs, request) {}

std::optional<std::u16string> CMacroNameWnd::Ask(QWidget* owner, const MacroLibrary& library,
                                                 UserDialogs& dialogs, LibraryNameRequest request) {
    CMacroNameWnd dialog(owner, library, dialogs, std::move(request));
    return RunDialog(dialog, QStringLiteral("EditMacroName"));
}

} // namespace mousecfg
