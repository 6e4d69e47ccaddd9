#pragma once
// The gun page's name dialog ("gunname.xml"): the name of a new gun folder or
// gun, or the new name of one. Spaces are removed as they are typed and a
// name holds at most 49 characters. OK checks the name against the gun
// library: the name the dialog started with (in any case) closes with 0, an
// empty or taken name is refused with a message and the dialog stays open.

#include "guns/gun_library.h"
#include "uikit/window_base.h"

#include <optional>
#include <string>

namespace mousecfg {

class UserDialogs;

class CGunNameWnd : public WindowImplBase {
    Q_OBJECT

  public:
    struct Request {
        NameDialogMode mode = NameDialogMode::kAddFolder;
        // The folder a gun name must be unique in (add and rename gun).
        std::u16string folder;
        // The name being renamed; empty when adding.
        std::u16string name;
        // What the edit box starts with when it is not the name (a name the
        // user already typed on the page).
        std::optional<std::u16string> text;
    };

    CGunNameWnd(QWidget* owner, const GunLibrary& library, UserDialogs& dialogs, Request request);

    // Runs the dialog over `owner` with the owner's covering layer shown: the
    // accepted name, or nothing when the dialog was cancelled, left unchanged
    // or could not be built.
    static std::optional<std::u16string> Run(QWidget* owner, const GunLibrary& library,
                                             UserDialogs& dialogs, Request request);

    // The accepted name (after a result of 1).
    const std::u16string& Name() const { return accepted_; }

  protected:
    QString GetSkinFile() const override { return QStringLiteral("gunname.xml"); }
    QString GetWindowClassName() const override { return QStringLiteral("EditMacroName"); }
    void InitWindow() override;
    void Notify(const Notification& notification) override;

  private:
    void OnOk();
    void RemoveSpaces();

    const GunLibrary& library_;
    UserDialogs& dialogs_;
    Request request_;
    std::u16string accepted_;
};

} // namespace mousecfg
