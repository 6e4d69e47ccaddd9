// Every exchange-file import (.pbin, .mbin into a folder or with its own,
// .mbins, and the same for guns) of any bytes into a small library. An import
// either refuses the file and changes nothing, or adds records the program
// can live with: sound counts and flags, names that fit, folders listed.

#include "common/name_text.h"
#include "fuzz_support.h"
#include "guns/gun_library.h"
#include "macros/macro_library.h"
#include "model/profile_defaults.h"
#include "model/profile_ops.h"
#include "model/record_checks.h"

#include <algorithm>
#include <cstdlib>

namespace mousecfg::fuzz {
namespace {

// Stops the run with a finding: the fuzzer reports the input.
void Require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// A folder head: only its name and is_folder set, every other field zero.
template <class Record> Record FolderRecord(std::u16string_view name) {
    Record record{};
    WriteName(record.folder_name, name);
    record.is_folder = 1;
    return record;
}

// The library holds the folder "Games" with one item "reload" at index 1, and the one profile
// points buttons 3 and 4 at index 1. An item file goes into "games" when selected, which differs
// from the existing folder only in case, or with no folder given otherwise.
template <class Record>
void ImportInto(const std::filesystem::path& file, bool folder_file, bool selected) {
    using Kind = RecordKind<Record>;
    Record item = Kind::kKind.new_item();
    WriteName(item.folder_name, u"Games");
    WriteName(item.*Kind::kKind.item_name, u"reload");
    RecordList<Record> records;
    records.push_back(FolderRecord<Record>(u"Games"));
    records.push_back(item);
    ProfileList profiles(1, MakeDefaultRecord(3335));
    profiles[0].buttons[3].macro_index = 1;
    profiles[0].buttons[4].gun_index = 1;
    const std::int32_t current = 0;
    const StoreFiles store(ScratchFolder() / "Data");
    FolderLibrary<Record> library(records, profiles, current, store);
    const std::size_t before = records.size();
    const auto change =
        folder_file
            ? library.ImportFolderFile(file)
            : library.ImportItemFile(file, selected ? std::optional<std::u16string_view>(u"games")
                                                    : std::nullopt);
    // A refused import must leave the record list exactly as it was.
    if (!change.ok()) {
        Require(records.size() == before);
        return;
    }
    // The growth must equal records_added, the whole list must pass RecordsProblem, the reported
    // folder must be listed, and the reported index must lie inside the list.
    Require(records.size() == before + change->records_added);
    const std::vector<Record> stored(library.records().begin(), library.records().end());
    Require(RecordsProblem<Record>(stored).empty());
    const auto folders = library.FolderNames();
    Require(std::find(folders.begin(), folders.end(), change->folder) != folders.end());
    Require(change->index && *change->index < records.size());
}

// From one default profile, an accepted import must leave exactly two with the new one at index 1,
// named, and named apart from the first; a refused one must leave just one.
void ImportProfileFile(const std::filesystem::path& file) {
    ProfileList profiles(1, MakeDefaultRecord(3335));
    const StoreFiles store(ScratchFolder() / "Data");
    const auto index = ImportProfile(profiles, file, store);
    Require(index.ok() ? profiles.size() == 2 && *index == 1 : profiles.size() == 1);
    if (index.ok()) {
        const std::u16string name = ReadName(profiles[1].profile_name);
        Require(!name.empty() && name != ReadName(profiles[0].profile_name));
    }
}

} // namespace
} // namespace mousecfg::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mousecfg;
    using namespace mousecfg::fuzz;
    InputReader input(data, size);
    // The first byte picks the form; the rest of the input becomes the file's contents.
    const int form = input.Byte() % 7;
    // Forms 2 and 5 use names holding a space or a tab, and they are also the forms imported with
    // a folder selected.
    static constexpr const char* kNames[] = {"in.pbin", "in.mbin",     "my macro.mbin", "in.mbins",
                                             "in.gbin", "a\tgun.gbin", "in.gbins"};
    const std::filesystem::path file = ScratchFolder() / kNames[form];
    WriteFile(file, input.Rest());
    // 0 is a profile, 1 and 2 a single macro, 3 a macro folder file, 4 and 5 a single gun, 6 a gun
    // folder file.
    switch (form) {
    case 0:
        ImportProfileFile(file);
        break;
    case 1:
    case 2:
        ImportInto<MacroRecord>(file, false, form == 2);
        break;
    case 3:
        ImportInto<MacroRecord>(file, true, false);
        break;
    case 4:
    case 5:
        ImportInto<GunRecord>(file, false, form == 5);
        break;
    default:
        ImportInto<GunRecord>(file, true, false);
        break;
    }
    return 0;
}
