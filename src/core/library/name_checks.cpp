/*
 * Turns what the user typed in a macro or gun name dialog into an accepted, unchanged or refused
 * outcome, filtering the text first and then testing it in a fixed order.
 */
#include "library/name_checks.h"

#include "common/name_text.h"
#include "model/edit_filters.h"

#include <algorithm>

namespace mousecfg {
namespace {

bool NamesFolder(NameDialogMode mode) {
    return mode == NameDialogMode::kAddFolder || mode == NameDialogMode::kRenameFolder;
}

NameCheckOutcome Refused(std::string_view message_key) {
    return {NameVerdict::kRefused, {}, message_key};
}

} // namespace

std::u16string DialogName(std::u16string_view text) {
    return std::u16string(ShortenName(FilterSpaces(text).text));
}

NameCheckOutcome CheckNewName(NameDialogMode mode, std::u16string_view starting_name,
                              std::u16string_view text, const NameTaken& folder_exists,
                              const NameTaken& item_exists) {
    std::u16string name = DialogName(text);
    // The comparison is made after filtering, so typing "a b" in a dialog that started with "AB"
    // counts as unchanged.
    if (EqualIgnoringCase(name, starting_name)) {
        return {};
    }
    if (name.empty()) {
        return Refused("no_name_text");
    }
    if (std::any_of(name.begin(), name.end(), IsControlCharacter)) {
        return Refused(kNameInvalidKey);
    }
    // The mode alone picks which lookup runs: folder modes ask `folder_exists`, item modes ask
    // `item_exists`.
    if (NamesFolder(mode) ? folder_exists(name) : item_exists(name)) {
        return Refused(NamesFolder(mode) ? "same_macro_dir_text" : "same_macro_text");
    }
    return {NameVerdict::kAccepted, std::move(name), {}};
}

} // namespace mousecfg
