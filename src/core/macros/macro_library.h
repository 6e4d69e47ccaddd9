#pragma once
// The macro library: macro records and folder records in one ordered list,
// stored in macro.bin and exchanged as .mbin (one macro) and .mbins (one
// folder) files. The shared folder rules are FolderLibrary's; this adds what
// is particular to macros.

#include "library/folder_library.h"
#include "library/library_walks.h"
#include "model/exchange_file.h"
#include "model/macro_record.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace mousecfg {

// A new macro: empty, played once per trigger.
MacroRecord NewMacroRecord();

template <> struct RecordKind<MacroRecord> {
    static constexpr LibraryKind<MacroRecord> kKind{
        &MacroRecord::macro_name,       &ButtonEntry::macro_index,        "macro",
        {"mbin", "macro record", true}, {"mbins", "macro record", false}, &NewMacroRecord,
        &WithdrawOrRefreshMacro,        &StoreFiles::SaveMacros};
};

extern template class FolderLibrary<MacroRecord>;
using MacroLibrary = FolderLibrary<MacroRecord>;

// The macro page's store of its working copy: the 40 action entries, the
// count of valid ones (held to 0..40) and the loop count go into an open
// macro, which is saved and refreshed in every button that uses it. A locked
// macro is left as it is.
Result<LibraryChange> StoreEditedMacro(MacroLibrary& library, std::size_t index,
                                       std::span<const MacroAction, kMacroActionCount> actions,
                                       int action_count, std::uint16_t loop_count);

} // namespace mousecfg
