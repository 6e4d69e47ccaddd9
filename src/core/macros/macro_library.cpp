/*
 * Adds the macro-specific parts to the shared folder library: the explicit instantiation of
 * FolderLibrary for macro records, the default for a new macro, and the store of the macro page's
 * edits.
 */
#include "macros/macro_library.h"

#include "library/folder_library_impl.h"

#include <algorithm>

namespace mousecfg {

template class FolderLibrary<MacroRecord>;

MacroRecord NewMacroRecord() {
    MacroRecord macro{};
    macro.loop_count = 1;
    return macro;
}

Result<LibraryChange> StoreEditedMacro(MacroLibrary& library, std::size_t index,
                                       std::span<const MacroAction, kMacroActionCount> actions,
                                       int action_count, std::uint16_t loop_count) {
    return library.StoreEdited(index, [&](MacroRecord& macro) {
        std::copy(actions.begin(), actions.end(), std::begin(macro.actions));
        // All 40 entries are written; only the count decides which of them are valid.
        macro.action_count =
            static_cast<std::uint16_t>(std::clamp(action_count, 0, kMacroActionCount));
        macro.loop_count = loop_count;
    });
}

} // namespace mousecfg
