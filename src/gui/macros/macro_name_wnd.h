#pragma once
// The macro name dialog ("EditMacroName" on macroname.xml): asks for the name
// of a new macro or macro folder, or a new name for one. Spaces are removed
// while typing; OK refuses an empty name and a name already used (a macro in
// its folder, a folder anywhere) with a message and stays open; a name equal
// to the one it started with, in any letter case, closes it with nothing to do.

#include "library/name_checks.h"
#include "macros/macro_library.h"
#include "uikit/window_base.h"

#include <optional>
#include <string>

namespace mousecfg {

class UserDialogs;

struct MacroNameRequest {
    NameDialogMode mode = NameDialogMode::kAddItem;
    std::u16string folder; // the macro's folder (modes 1 and 3)
    std::u16string name;   // the current name; empty when adding
    std::u16string typed;  // what the field starts with when not the name
};

class CMacroNameWnd : public WindowImplBase {
    Q_OBJECT

  public:
    CMacroNameWnd(QWidget* owner, const MacroLibrary& library, UserDialogs& dialogs,
                  MacroNameRequest request);

    // Runs the dialog over `owner`, whose covering layer shows meanwhile: the
    // accepted name, or nullopt when cancelled or left unchanged.
    static std::optional<std::u16string> Ask(QWidget* owner, const MacroLibrary& library,
                                             UserDialogs& dialogs, MacroNameRequest request);

    const std::u16string& AcceptedName() const { return accepted_; }

  protected:
    QString GetSkinFile() const override { return QStringLiteral("macroname.xml"); }
    QString GetWindowClassName() const override { return QStringLiteral("EditMacroName"); }
    void InitWindow() override;
    void OnClick(const Notification& notification) override;
    void Notify(const Notification& notification) override;

  private:
    void Accept();
    void DropSpaces();

    const MacroLibrary& library_;
    UserDialogs& dialogs_;
    MacroNameRequest request_;
    std::u16string accepted_;
};

} // namespace mousecfg
