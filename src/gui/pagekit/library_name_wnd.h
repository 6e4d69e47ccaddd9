#pragma once
// The name dialog of a folder library (macros, guns): asks for the name of a
// new item or folder, or a new name for one. Spaces are removed while typing
// and a name holds at most 49 characters; OK checks the name with the
// library's rule: an empty or taken name is refused with a message and the
// dialog stays open, the name it started with (in any letter case) closes it
// with nothing to do. One skin ("editname.xml", window class "EditMacroName")
// serves both libraries; each gives its texts and its check.

#include "library/name_checks.h"
#include "uikit/window_base.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace mousecfg {

class UserDialogs;

struct LibraryNameRequest {
    NameDialogMode mode = NameDialogMode::kAddItem;
    std::u16string folder; // the item's folder (add and rename item)
    std::u16string name;   // the current name; empty when adding
    // What the field starts with when it is not the name (a name the user
    // already typed on the page).
    std::optional<std::u16string> typed;
};

// The language keys of the title and the prompt, by NameDialogMode.
struct NameDialogText {
    const char* title;
    const char* prompt;
};
using NameDialogTexts = std::array<NameDialogText, 4>;

class CLibraryNameWnd : public WindowImplBase {
    Q_OBJECT

  public:
    // The library's rule for a typed name in the dialog's mode.
    using NameCheck = std::function<NameCheckOutcome(const std::u16string& typed)>;

    CLibraryNameWnd(QWidget* owner, const NameDialogTexts& texts, NameCheck check,
                    UserDialogs& dialogs, LibraryNameRequest request);

    const std::u16string& AcceptedName() const { return accepted_; }

  protected:
    // Runs `dialog` over its owner, whose covering layer shows meanwhile: the
    // accepted name, or nothing when cancelled, left unchanged or not built.
    static std::optional<std::u16string> RunDialog(CLibraryNameWnd& dialog,
                                                   const QString& window_name);

    QString GetSkinFile() const override { return QStringLiteral("editname.xml"); }
    QString GetWindowClassName() const override { return QStringLiteral("EditMacroName"); }
    void InitWindow() override;
    void OnClick(const Notification& notification) override;
    void Notify(const Notification& notification) override;

  private:
    void Accept();
    void DropSpaces();

    const NameDialogTexts& texts_;
    NameCheck check_;
    UserDialogs& dialogs_;
    LibraryNameRequest request_;
    std::u16string accepted_;
};

// The check of `library` (a macro or gun library) for the request's mode.
template <class Library>
CLibraryNameWnd::NameCheck LibraryNameCheck(const Library& library, LibraryNameRequest request) {
    return [&library, request = std::move(request)](const std::u16string& typed) {
        return library.CheckName(request.mode, request.folder, request.name, typed);
    };
}

} // namespace mousecfg
