#pragma once
// The gun name dialog (window "EditGunName"): the name of a new gun or gun
// folder, or a new name for one, checked against the gun library (a gun's
// name is unique in its folder, a folder's everywhere).

#include "guns/gun_library.h"
#include "pagekit/library_name_wnd.h"

namespace mousecfg {

class CGunNameWnd final : public CLibraryNameWnd {
    Q_OBJECT

  public:
    CGunNameWnd(QWidget* owner, const GunLibrary& library, UserDialogs& dialogs,
                LibraryNameRequest request);

    // The accepted name, or nothing when cancelled or left unchanged.
    static std::optional<std::u16string> Ask(QWidget* owner, const GunLibrary& library,
                                             UserDialogs& dialogs, LibraryNameRequest request);
};

} // namespace mousecfg
