#pragma once
// The checks the macro and gun name dialogs run when the user presses OK:
// a name equal to the one the dialog started with (ignoring case) means
// nothing to do, an empty one is refused with "no_name_text", one with a
// control character (a pasted tab or line break) with "name_invalid_text",
// and a name already used is refused with "same_macro_text" (an item in its
// folder) or "same_macro_dir_text" (a folder). The dialogs only show the
// outcome.

#include "common/unique_name.h"

#include <string>
#include <string_view>

namespace mousecfg {

inline constexpr char kNameInvalidKey[] = "name_invalid_text";

// The dialog's mode, as the pages pass it.
enum class NameDialogMode : int {
    kAddFolder = 0,
    kAddItem = 1, // a macro or a gun
    kRenameFolder = 2,
    kRenameItem = 3,
};

enum class NameVerdict {
    kAccepted,  // close with 1; `name` is the name to store
    kUnchanged, // close with 0: nothing to do
    kRefused,   // keep the dialog open and show `message_key`
};

struct NameCheckOutcome {
    NameVerdict verdict = NameVerdict::kUnchanged;
    std::u16string name;          // the accepted name: no spaces, at most 49 units
    std::string_view message_key; // language key of the refusal, empty otherwise

    bool operator==(const NameCheckOutcome&) const = default;
};

// Checks `text` typed for a dialog opened with `starting_name` (empty when
// adding). Spaces are removed and an over-long name is shortened to what a
// name field holds, exactly as typing into the dialog would have done, so a
// name that passes here can be stored as it is. `folder_exists` tells whether
// any record carries a folder name; `item_exists` whether the folder the
// dialog works in has an item of that name.
NameCheckOutcome CheckNewName(NameDialogMode mode, std::u16string_view starting_name,
                              std::u16string_view text, const NameTaken& folder_exists,
                              const NameTaken& item_exists);

// The name as the dialog's edit box keeps it: without spaces and held to the
// 49 units of a name field.
std::u16string DialogName(std::u16string_view text);

} // namespace mousecfg
