/*
 * Defines FolderLibrary's members over a record list, the profiles and the store folder, all owned
 * by the caller. The questions scan the list, matching folder and item names ignoring case. Each
 * change first resolves its target and name (StoredFolder, ItemChange, AcceptedName). It then
 * builds a changed copy of the list, and for removals of the profiles, and hands them to Commit,
 * which saves and only then replaces the caller's state. Edits and renames of unlocked items then
 * refresh the item in the buttons through the kind's walk. Imports read and check an exchange
 * file, rename its records into place and go through Append; exports write copies.
 */
#pragma once
// The member definitions of FolderLibrary. Only the files that instantiate it
// for a record type (the macro and gun libraries) include this header.

#include "common/name_text.h"
#include "common/unique_name.h"
#include "library/folder_library.h"
#include "model/exchange_file.h"
#include "model/export_target.h"
#include "model/record_checks.h"

#include <algorithm>
#include <utility>

namespace mousecfg {
namespace folder_library_detail {

// The file name without folder and extension, the name imports give, as
// `add` would store it: without spaces and control characters, held to 49
// units ("imported" when nothing is left).
std::u16string FileStem(const std::filesystem::path& file);

// `name` without control characters, or the file's own name when nothing is
// left of it.
std::u16string NameOrStem(std::u16string name, const std::filesystem::path& file);

// Converts the name to UTF-8 and wraps it in double quotes for error messages.
std::string Quoted(std::u16string_view name);

// Refuses the whole file when one of its records is not sound, naming it.
template <class Record>
Status CheckImportedRecords(const std::filesystem::path& file, std::span<const Record> records) {
    // An empty problem string means every record passed.
    if (const std::string problem = RecordsProblem(records); !problem.empty()) {
        return Error{file.string() + ": " + problem + "; nothing was imported"};
    }
    return Status::Ok();
}

struct Renumbered {
    bool any = false;      // some entry changed
    bool interest = false; // an entry of the profile at the interest index changed
};

// After the records at `removed` (ascending indices) were taken out of a
// library of `old_size` records: an entry that referred to a later record
// follows it to its new index, one that referred to a removed record gets -1.
// Indices that named no record before stay as they are.
Renumbered RenumberReferences(ProfileList& profiles, std::int32_t ButtonEntry::*member,
                              std::span<const std::size_t> removed, std::size_t old_size,
                              std::int32_t interest_index);

// True if an entry of some profile refers to `index`.
bool AnyReference(const ProfileList& profiles, std::int32_t ButtonEntry::*member,
                  std::int32_t index);

// The kind table's member pointer selects the item-name field of this record type.
template <class Record> std::u16string ItemNameOf(const Record& record) {
    return ReadName(record.*RecordKind<Record>::kKind.item_name);
}

// Membership is by folder name only, so a folder record and all its items match the same name.
template <class Record> bool InFolder(const Record& record, std::u16string_view folder) {
    return EqualIgnoringCase(ReadName(record.folder_name), folder);
}

// Takes any range, so it works on the live list and on an import's records that are not yet
// stored.
template <class Record> bool FolderExistsIn(const auto& records, std::u16string_view name) {
    return std::any_of(records.begin(), records.end(),
                       [&](const Record& record) { return InFolder(record, name); });
}

template <class Record>
bool ItemExistsIn(const auto& records, std::u16string_view folder, std::u16string_view name) {
    return std::any_of(records.begin(), records.end(), [&](const Record& record) {
        return InFolder(record, folder) && EqualIgnoringCase(ItemNameOf(record), name);
    });
}

// A folder record carries only its folder name and the folder flag; every other field is
// value-initialised.
template <class Record> Record FolderRecord(std::u16string_view name) {
    Record record{};
    WriteName(record.folder_name, name);
    record.is_folder = 1;
    return record;
}

} // namespace folder_library_detail

template <class Record>
FolderLibrary<Record>::FolderLibrary(RecordList<Record>& records, ProfileList& profiles,
                                     const std::int32_t& current_profile_index,
                                     const StoreFiles& store)
    : records_(records), profiles_(profiles), current_profile_index_(current_profile_index),
      store_(store) {}

template <class Record> bool FolderLibrary<Record>::FolderExists(std::u16string_view name) const {
    return folder_library_detail::FolderExistsIn<Record>(records_, name);
}

template <class Record>
bool FolderLibrary<Record>::ItemExists(std::u16string_view folder, std::u16string_view name) const {
    return folder_library_detail::ItemExistsIn<Record>(records_, folder, name);
}

template <class Record>
std::optional<std::u16string> FolderLibrary<Record>::FolderNamed(std::u16string_view name) const {
    // A folder record's spelling wins even when items come before it. For example, items in "guns"
    // followed by the folder record "Guns" give "Guns". Only a folder without a folder record
    // falls back to its first member's spelling.
    std::optional<std::u16string> first_member;
    for (const Record& record : records_) {
        if (!folder_library_detail::InFolder(record, name)) {
            continue;
        }
        if (record.is_folder != 0) {
            return ReadName(record.folder_name);
        }
        if (!first_member) {
            first_member = ReadName(record.folder_name);
        }
    }
    return first_member;
}

template <class Record> std::vector<std::u16string> FolderLibrary<Record>::FolderNames() const {
    std::vector<std::u16string> names;
    for (const Record& record : records_) {
        if (record.is_folder != 0) {
            names.push_back(ReadName(record.folder_name));
        }
    }
    return names;
}

template <class Record>
std::vector<std::size_t> FolderLibrary<Record>::ItemIndices(std::u16string_view folder) const {
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (Stored()[i].is_folder == 0 && folder_library_detail::InFolder(Stored()[i], folder)) {
            indices.push_back(i);
        }
    }
    return indices;
}

template <class Record>
std::vector<std::size_t> FolderLibrary<Record>::FolderMembers(std::u16string_view folder) const {
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (folder_library_detail::InFolder(Stored()[i], folder)) {
            indices.push_back(i);
        }
    }
    return indices;
}

template <class Record>
std::optional<std::size_t> FolderLibrary<Record>::FindItem(std::u16string_view folder,
                                                           std::u16string_view name) const {
    // Going through ItemIndices keeps a folder record from ever matching, whatever its item-name
    // field holds.
    for (const std::size_t i : ItemIndices(folder)) {
        if (EqualIgnoringCase(folder_library_detail::ItemNameOf(Stored()[i]), name)) {
            return i;
        }
    }
    return std::nullopt;
}

template <class Record>
std::u16string FolderLibrary<Record>::UniqueFolderName(std::u16string_view base) const {
    // Example: with "Rifles" taken, base "Rifles" gives "Rifles_1" if that is free.
    return UniqueNameNumbered(base, [&](std::u16string_view name) { return FolderExists(name); });
}

template <class Record>
std::u16string FolderLibrary<Record>::UniqueItemName(std::u16string_view folder,
                                                     std::u16string_view base) const {
    return UniqueNameNumbered(base,
                              [&](std::u16string_view name) { return ItemExists(folder, name); });
}

template <class Record>
NameCheckOutcome FolderLibrary<Record>::CheckName(NameDialogMode mode, std::u16string_view folder,
                                                  std::u16string_view starting_name,
                                                  std::u16string_view text) const {
    // The folder callback serves the folder modes; the item callback is bound to `folder` for the
    // item modes.
    return CheckNewName(
        mode, starting_name, text, [&](std::u16string_view name) { return FolderExists(name); },
        [&](std::u16string_view name) { return ItemExists(folder, name); });
}

template <class Record>
Result<std::u16string> FolderLibrary<Record>::StoredFolder(std::u16string_view folder) const {
    // The stored spelling is returned so later writes and messages use it rather than the typed
    // case.
    if (auto stored = FolderNamed(folder)) {
        return std::move(*stored);
    }
    return Error{"there is no " + std::string(Kind::kKind.item_word) + " folder named " +
                 folder_library_detail::Quoted(folder)};
}

template <class Record> Status FolderLibrary<Record>::CheckItemIndex(std::size_t index) const {
    // An index that points at a folder record counts as no item.
    if (index < records_.size() && Stored()[index].is_folder == 0) {
        return Status::Ok();
    }
    return Error{"there is no " + std::string(Kind::kKind.item_word) + " at index " +
                 std::to_string(index)};
}

// An unchanged LibraryChange naming the item at `index`, or why there is none.
template <class Record>
Result<LibraryChange> FolderLibrary<Record>::ItemChange(std::size_t index) const {
    if (Status valid = CheckItemIndex(index); !valid.ok()) {
        return Error{valid.error()};
    }
    LibraryChange change;
    change.folder = ReadName(Stored()[index].folder_name);
    change.name = folder_library_detail::ItemNameOf(Stored()[index]);
    change.index = index;
    return change;
}

// The dialog's verdict as a name to store: kUnchanged passes through (a
// rename to the same name), a refusal becomes its message.
template <class Record>
Result<std::u16string> FolderLibrary<Record>::AcceptedName(NameDialogMode mode,
                                                           std::u16string_view folder,
                                                           std::u16string_view starting_name,
                                                           std::u16string_view text) const {
    using folder_library_detail::Quoted;
    const NameCheckOutcome outcome = CheckName(mode, folder, starting_name, text);
    const std::string word(Kind::kKind.item_word);
    const bool names_folder =
        mode == NameDialogMode::kAddFolder || mode == NameDialogMode::kRenameFolder;
    const std::u16string typed = DialogName(text);
    // The cleaned name from the check is what gets stored.
    if (outcome.verdict == NameVerdict::kAccepted) {
        return outcome.name;
    }
    // A name left as it was comes back equal to the starting name, so callers skip the save. With
    // no starting name, the unchanged verdict falls through to the messages below.
    if (outcome.verdict == NameVerdict::kUnchanged && !starting_name.empty()) {
        return std::u16string(starting_name);
    }
    // Message keys are turned into messages that name this library's item word, for guns as well
    // as macros.
    if (outcome.message_key == "same_macro_dir_text") {
        return Error{"a " + word + " folder named " + Quoted(typed) + " already exists"};
    }
    if (outcome.message_key == kNameInvalidKey) {
        return Error{TypedNameProblem(typed)};
    }
    if (outcome.message_key == "same_macro_text") {
        return Error{"the " + word + " folder " + Quoted(folder) + " already has a " + word +
                     " named " + Quoted(typed)};
    }
    // Any other refusal means nothing was left of the typed name.
    return Error{"a " + word + (names_folder ? " folder" : "") +
                 " needs a name (spaces are left out)"};
}

template <class Record>
Result<LibraryChange> FolderLibrary<Record>::AddFolder(std::u16string_view name) {
    auto accepted = AcceptedName(NameDialogMode::kAddFolder, {}, {}, name);
    if (!accepted.ok()) {
        return Error{accepted.error()};
    }
    // The change's index is left empty, so Append sets it to the new folder record's position.
    std::vector<Record> added{folder_library_detail::FolderRecord<Record>(*accepted)};
    LibraryChange change;
    change.folder = std::move(*accepted);
    change.folder_added = true;
    return Append(added, std::move(change));
}

template <class Record>
Result<LibraryChange> FolderLibrary<Record>::AddItem(std::u16string_view folder,
                                                     std::u16string_view name) {
    auto stored = StoredFolder(folder);
    if (!stored.ok()) {
        return Error{stored.error()};
    }
    // The name is checked against the folder's stored spelling, so a folder typed in another case
    // still finds its items.
    auto accepted = AcceptedName(NameDialogMode::kAddItem, *stored, {}, name);
    if (!accepted.ok()) {
        return Error{accepted.error()};
    }
    // The kind's fresh item supplies every other field; for guns that is 30 bullets 10 ms apart.
    Record item = Kind::kKind.new_item();
    WriteName(item.folder_name, *stored);
    WriteName(item.*Kind::kKind.item_name, *accepted);
    LibraryChange change;
    change.folder = std::move(*stored);
    change.name = std::move(*accepted);
    return Append({item}, std::move(change));
}

// Appends `added` and saves; the change's index is the last record added
// unless it names one already.
template <class Record>
Result<LibraryChange> FolderLibrary<Record>::Append(const std::vector<Record>& added,
                                                    LibraryChange change) {
    // The change is made on a copy, so if the save fails records_ keeps what it had.
    RecordList<Record> records = records_;
    records.insert(records.end(), added.begin(), added.end());
    if (Status saved = Commit(std::move(records), nullptr); !saved.ok()) {
        return Error{saved.error()};
    }
    change.changed = true;
    change.records_added = added.size();
    // After Commit, records_ holds the appended records, so size - 1 is the last one added.
    // ImportFolderFile sets the index beforehand to point at the folder record instead.
    if (!change.index) {
        change.index = records_.size() - 1;
    }
    return change;
}

template <class Record>
Result<LibraryChange> FolderLibrary<Record>::RenameFolder(std::u16string_view folder,
                                                          std::u16string_view new_name) {
    auto stored = StoredFolder(folder);
    if (!stored.ok()) {
        return Error{stored.error()};
    }
    auto accepted = AcceptedName(NameDialogMode::kRenameFolder, {}, *stored, new_name);
    if (!accepted.ok()) {
        return Error{accepted.error()};
    }
    LibraryChange change;
    change.folder = *accepted;
    // Renaming to the same name returns changed false without saving.
    if (*accepted == *stored) {
        return change;
    }
    RecordList<Record> records = records_;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The test reads the list that has not been renamed yet, so every record of the old folder
        // is matched before any is rewritten. Button entries are not touched.
        if (folder_library_detail::InFolder(Stored()[i], *stored)) {
            WriteName(records[i].folder_name, *accepted);
        }
    }
    if (Status saved = Commit(std::move(records), nullptr); !saved.ok()) {
        return Error{saved.error()};
    }
    change.changed = true;
    return change;
}

template <class Record>
Result<LibraryChange> FolderLibrary<Record>::RenameItem(std::size_t index,
                                                        std::u16string_view new_name) {
    auto item = ItemChange(index);
    if (!item.ok()) {
        return item;
    }
    LibraryChange change = std::move(*item);
    const std::u16string old_name = change.name;
    auto accepted = AcceptedName(NameDialogMode::kRenameItem, change.folder, old_name, new_name);
    if (!accepted.ok()) {
        return Error{accepted.error()};
    }
    change.name = *accepted;
    // Same name: nothing is saved, and the page gets changed false.
    if (*accepted == old_name) {
        return change;
    }
    RecordList<Record> records = records_;
    WriteName(records[index].*Kind::kKind.item_name, *accepted);
    if (Status saved = Commit(std::move(records), nullptr); !saved.ok()) {
        return Error{saved.error()};
    }
    change.changed = true;
    // A locked item is renamed and saved, but its copies in the buttons are not refreshed.
    if (Stored()[index].locked == 0) {
        RefreshInProfiles(index, change);
    }
    return change;
}

template <class Record>
Result<LibraryChange> FolderLibrary<Record>::StoreEdited(std::size_t index,
                                                         const std::function<void(Record&)>& edit) {
    auto item = ItemChange(index);
    if (!item.ok()) {
        return item;
    }
    LibraryChange change = std::move(*item);
    // A locked item returns its folder and name with changed false, and is not saved.
    if (Stored()[index].locked != 0) {
        return change;
    }
    RecordList<Record> records = records_;
    // The edit runs on the copy; if the save fails the edit is dropped with it.
    edit(records[index]);
    if (Status saved = Commit(std::move(records), nullptr); !saved.ok()) {
        return Error{saved.error()};
    }
    change.changed = true;
    // The refresh runs after Commit, so the walk reads the edited record from records_.
    RefreshInProfiles(index, change);
    return change;
}

template <class Record>
void FolderLibrary<Record>::RefreshInProfiles(std::size_t index, LibraryChange& change) {
    const auto item = static_cast<std::int32_t>(index);
    // The walk changes profiles_ in memory only, so any referencing button means profile.bin is
    // now behind.
    change.profiles_unsaved =
        folder_library_detail::AnyReference(profiles_, Kind::kKind.entry_index, item);
    change.current_profile_touched =
        Kind::kKind.walk(profiles_, records_, item, current_profile_index_, false);
}

template <class Record> Result<LibraryChange> FolderLibrary<Record>::DeleteItem(std::size_t index) {
    auto item = ItemChange(index);
    if (!item.ok()) {
        return item;
    }
    LibraryChange change = std::move(*item);
    // With withdrawing on, buttons that used the item lose it through the kind's walk before the
    // other indices are renumbered.
    return Remove({index}, true, std::move(change));
}

template <class Record>
Result<LibraryChange> FolderLibrary<Record>::DeleteFolder(std::u16string_view folder) {
    auto stored = StoredFolder(folder);
    if (!stored.ok()) {
        return Error{stored.error()};
    }
    LibraryChange change;
    change.folder = *stored;
    // Folder members are not withdrawn: their references only become -1 through renumbering, so
    // those buttons keep their action and copy.
    return Remove(FolderMembers(*stored), false, std::move(change));
}

template <class Record>
Result<LibraryChange> FolderLibrary<Record>::Remove(std::vector<std::size_t> indices, bool withdraw,
                                                    LibraryChange change) {
    RecordList<Record> records = records_;
    // Both callers pass ascending indices: DeleteItem passes one, and FolderMembers scans in
    // order. RenumberReferences' binary search needs that order.
    records.erase_indices(indices);
    // The profiles are copied too, so a failed save leaves profiles_ untouched.
    ProfileList profiles = profiles_;
    if (withdraw) {
        for (const std::size_t index : indices) {
            // The walk runs while the entries still hold the old index; renumbering afterwards
            // would already have turned them into -1.
            change.current_profile_touched |= Kind::kKind.walk(
                profiles, records, static_cast<std::int32_t>(index), current_profile_index_, true);
        }
    }
    const auto renumbered = folder_library_detail::RenumberReferences(
        profiles, Kind::kKind.entry_index, indices, records_.size(), current_profile_index_);
    change.current_profile_touched |= renumbered.interest;
    // profile.bin is written only when renumbering changed some entry.
    if (Status saved = Commit(std::move(records), renumbered.any ? &profiles : nullptr);
        !saved.ok()) {
        return Error{saved.error()};
    }
    change.changed = true;
    change.records_removed = indices.size();
    return change;
}

template <class Record>
Status FolderLibrary<Record>::Commit(RecordList<Record> records, ProfileList* profiles) {
    // The library file is saved first. If that fails, nothing on disk or in memory has changed.
    if (Status saved = (store_.*Kind::kKind.save)(records); !saved.ok()) {
        return saved;
    }
    if (profiles != nullptr) {
        if (Status saved = store_.SaveProfiles(*profiles); !saved.ok()) {
            // Put the library file back, so that the saved profiles' indices
            // still name the records they named.
            if ((store_.*Kind::kKind.save)(records_).ok()) {
                return Error{saved.error() + "; nothing was changed"};
            }
            // Neither file could be brought back in line: keep the change in
            // memory, where the next save of the profiles completes it.
            records_ = std::move(records);
            profiles_ = std::move(*profiles);
            return Error{saved.error() + "; the " + std::string(Kind::kKind.item_word) +
                         " library was changed, the profiles will be saved with the next change"};
        }
        profiles_ = std::move(*profiles);
    }
    // The records are taken over only after every save this change needed has succeeded.
    records_ = std::move(records);
    return Status::Ok();
}

template <class Record>
Result<LibraryChange>
FolderLibrary<Record>::ImportItemFile(const std::filesystem::path& file,
                                      std::optional<std::u16string_view> selected_folder) {
    namespace detail = folder_library_detail;
    auto read = ReadExchangeFile<Record>(file, Kind::kKind.item_file);
    if (!read.ok()) {
        return Error{read.error()};
    }
    if (Status sound = detail::CheckImportedRecords<Record>(file, *read); !sound.ok()) {
        return Error{sound.error()};
    }
    Record item = read->front();
    if (item.is_folder != 0) {
        return Error{file.string() + " holds a folder record, not a " +
                     std::string(Kind::kKind.item_word) + "; nothing was imported"};
    }
    std::vector<Record> added;
    LibraryChange change;
    // With a selected folder, the item is named after the file and made unique in that folder.
    // Without one, it comes with a new folder record of its own.
    if (selected_folder) {
        auto stored = StoredFolder(*selected_folder);
        if (!stored.ok()) {
            return Error{stored.error()};
        }
        change.folder = std::move(*stored);
        change.name = UniqueItemName(change.folder, detail::FileStem(file));
    } else {
        // Example: a folder name that is blank once control characters are removed falls back to
        // the file stem. The result is then made unique among the existing folders.
        change.folder = UniqueFolderName(detail::NameOrStem(ReadName(item.folder_name), file));
        // No uniqueness check is needed here, since the item is the only one in its new folder.
        change.name = detail::NameOrStem(detail::ItemNameOf(item), file);
        change.folder_added = true;
        added.push_back(detail::FolderRecord<Record>(change.folder));
    }
    // Both names are written last, so the item carries the folder and name reported in the change.
    WriteName(item.folder_name, change.folder);
    WriteName(item.*Kind::kKind.item_name, change.name);
    added.push_back(item);
    return Append(added, std::move(change));
}

template <class Record>
Result<LibraryChange> FolderLibrary<Record>::ImportFolderFile(const std::filesystem::path& file) {
    namespace detail = folder_library_detail;
    auto read = ReadExchangeFile<Record>(file, Kind::kKind.folder_file);
    if (!read.ok()) {
        return Error{read.error()};
    }
    if (Status sound = detail::CheckImportedRecords<Record>(file, *read); !sound.ok()) {
        return Error{sound.error()};
    }
    LibraryChange change;
    change.folder = UniqueFolderName(detail::FileStem(file));
    change.folder_added = true;
    std::vector<Record> added;
    // A file without a folder record gets one at the front of the added records.
    const bool has_folder_record = std::any_of(
        read->begin(), read->end(), [](const Record& record) { return record.is_folder != 0; });
    if (!has_folder_record) {
        added.push_back(detail::FolderRecord<Record>(change.folder));
    }
    for (Record& record : *read) {
        if (record.is_folder != 0) {
            if (change.index) {
                continue; // a second folder record would list the folder twice
            }
            // The first folder record's future library index: the current size plus the records
            // queued before it.
            change.index = records_.size() + added.size();
        }
        WriteName(record.folder_name, change.folder);
        if (record.is_folder == 0) {
            // Names only need to be unique among the records being added, since the new folder
            // name is not used anywhere in the library. For example, two items "a" become "a" and
            // "a_1".
            const std::u16string name = UniqueNameNumbered(
                WithoutControlCharacters(detail::ItemNameOf(record)),
                [&](std::u16string_view candidate) {
                    return detail::ItemExistsIn<Record>(added, change.folder, candidate);
                });
            WriteName(record.*Kind::kKind.item_name, name);
        }
        added.push_back(record);
    }
    if (!has_folder_record) {
        // The folder record that was added is the first appended record, at the library's current
        // size.
        change.index = records_.size();
    }
    return Append(added, std::move(change));
}

template <class Record>
Status FolderLibrary<Record>::ExportItem(std::size_t index, const std::filesystem::path& file,
                                         bool protect) const {
    if (Status valid = CheckItemIndex(index); !valid.ok()) {
        return valid;
    }
    // The record is copied, so protect sets locked only in the exported copy and the library keeps
    // its own value.
    Record copy = Stored()[index];
    if (protect) {
        copy.locked = 1;
    }
    const auto target =
        ExportTarget(file, Kind::kKind.item_file, folder_library_detail::ItemNameOf(copy), store_);
    if (!target.ok()) {
        return Error{target.error()};
    }
    return WriteExchangeFile<Record>(*target, std::span<const Record>(&copy, 1));
}

template <class Record>
Status FolderLibrary<Record>::ExportFolder(std::u16string_view folder,
                                           const std::filesystem::path& file, bool protect) const {
    auto stored = StoredFolder(folder);
    if (!stored.ok()) {
        return Error{stored.error()};
    }
    const auto target = ExportTarget(file, Kind::kKind.folder_file, *stored, store_);
    if (!target.ok()) {
        return Error{target.error()};
    }
    std::vector<Record> copies;
    // FolderMembers includes the folder record, so the file carries the folder as well as its
    // items, in library order.
    for (const std::size_t index : FolderMembers(*stored)) {
        copies.push_back(Stored()[index]);
        if (protect) {
            copies.back().locked = 1;
        }
    }
    return WriteExchangeFile<Record>(*target, std::span<const Record>(copies));
}

} // namespace mousecfg
