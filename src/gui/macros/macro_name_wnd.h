#pragma once
// The macro name dialog (window "EditMacroName"): the name of a new
// macro or macro folder, or a new name for one, checked against the macro
// library (a macro's name is unique in its folder, a folder's everywhere).

#include "macros/macro_library.h"
#include "pagekit/library_name_wnd.h"

namespace mousecfg {

class CMacroNameWnd final : public CLibraryNameWnd {
    Q_OBJECT

  public:
    CMacroNameWnd(QWidget* owner, const MacroLibrary& library, UserDialogs& dialogs,
                  LibraryNameRequest request);

    // The accepted name, or nothing when cancelled or left unchanged.
    static std::optional<std::u16string> Ask(QWidget* owner, const MacroLibrary& library,
                                             UserDialogs& dialogs, LibraryNameRequest request);
};

} // namespace mousecfg
