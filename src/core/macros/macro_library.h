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

template <> struct RecordKind<MacroRecord> {
    static constexpr auto kItemName = &MacroRecord::macro_name;
    static constexpr auto kEntryIndex = &ButtonEntry::macro_index;
    static constexpr std::string_view kItemWord = "macro";
    static constexpr ExchangeFileKind kItemFile{"mbin", "macro record", true};
    static constexpr ExchangeFileKind kFolderFile{"mbins", "macro record", false};

    // An empty macro played once per trigger.
    static MacroRecord NewItem();
    static bool Walk(std::span<ProfileRecord> profiles, std::span<const MacroRecord> library,
                     std::int32_t index, std::int32_t interest_index, bool withdrawing) {
        return WithdrawOrRefreshMacro(profiles, library, index, interest_index, withdrawing);
    }
    static Status Save(const StoreFiles& store, std::span<const MacroRecord> records) {
        return store.SaveMacros(records);
    }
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
