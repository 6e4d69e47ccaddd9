#pragma once
// A library of records grouped in named folders: the rules the macro library
// and the gun library share. Folder records and items are mixed in one
// ordered list, new records are appended, and a record's position is the
// index button entries store. A folder is its folder record plus every record
// carrying its name; folder names and item names within a folder are unique,
// both compared ignoring case.
//
// Every change is written through at once (the whole store file, atomically)
// and keeps the button entries of all profiles in step. A change is made on a
// copy and only taken over once it is saved, so when a save fails the files
// and the memory keep what they had.

#include "common/result.h"
#include "library/name_checks.h"
#include "model/exchange_file.h"
#include "model/profile_list.h"
#include "model/store_files.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mousecfg {

// What differs between the libraries: one value per kind, given beside each
// library as `RecordKind<Record>::kKind`.
template <class Record> struct LibraryKind {
    char16_t (Record::*item_name)[kNameUnits]; // `macro_name`, `gun_name`
    std::int32_t ButtonEntry::*entry_index;    // the button field naming an item
    std::string_view item_word;                // "macro" / "gun", for messages
    ExchangeFileKind item_file;
    ExchangeFileKind folder_file;
    Record (*new_item)(); // a fresh item as the add operation appends it
    // Refreshes or withdraws an item in every profile's buttons.
    bool (*walk)(ProfileList& profiles, const RecordList<Record>& library, std::int32_t index,
                 std::int32_t interest_index, bool withdrawing);
    Status (StoreFiles::*save)(const RecordList<Record>& records) const;
};
template <class Record> struct RecordKind;

// What an operation did, for the page to show.
struct LibraryChange {
    bool changed = false;             // false: nothing to do, nothing was saved
    std::u16string folder;            // the folder added, renamed, imported into or deleted
    std::u16string name;              // the item added, renamed or imported, as stored
    std::optional<std::size_t> index; // library index of that item (or new folder record)
    bool folder_added = false;        // a new folder is to be listed and selected
    std::size_t records_added = 0;
    std::size_t records_removed = 0;
    // An entry of the current profile was refreshed, withdrawn or renumbered:
    // its buttons must be redrawn (message 1127).
    bool current_profile_touched = false;
    // Button entries were refreshed in memory only; they reach profile.bin
    // with the next save of the profiles.
    bool profiles_unsaved = false;
};

template <class Record> class FolderLibrary {
  public:
    using Kind = RecordKind<Record>;

    // A view on state the caller owns: the library, the profiles whose button
    // entries refer to it, the current profile's index and the store folder.
    FolderLibrary(RecordList<Record>& records, ProfileList& profiles,
                  const std::int32_t& current_profile_index, const StoreFiles& store);

    const RecordList<Record>& records() const { return records_; }

    // -- Questions ---------------------------------------------------------

    // True if any record, folder record or item, carries the folder name.
    bool FolderExists(std::u16string_view name) const;
    // True if a record of the folder has the item name.
    bool ItemExists(std::u16string_view folder, std::u16string_view name) const;
    // The folder with this name as it is stored (its folder record's spelling,
    // or that of its first record); nullopt when there is none.
    std::optional<std::u16string> FolderNamed(std::u16string_view name) const;
    // The names of the folder records, in library order: the folder list.
    std::vector<std::u16string> FolderNames() const;
    // Indices of the folder's items (not its folder record), in library order.
    std::vector<std::size_t> ItemIndices(std::u16string_view folder) const;
    // Indices of every record of the folder, its folder record included.
    std::vector<std::size_t> FolderMembers(std::u16string_view folder) const;
    std::optional<std::size_t> FindItem(std::u16string_view folder, std::u16string_view name) const;
    // `base`, or the first free base_1, base_2, ... (shortened to fit).
    std::u16string UniqueFolderName(std::u16string_view base) const;
    std::u16string UniqueItemName(std::u16string_view folder, std::u16string_view base) const;
    // The name dialog's OK check against this library; `folder` is the folder
    // an item name must be unique in (modes 1 and 3).
    NameCheckOutcome CheckName(NameDialogMode mode, std::u16string_view folder,
                               std::u16string_view starting_name, std::u16string_view text) const;

    // -- Changes (each saves the library file) -------------------------------
    // Names pass the name dialog's checks; a refused name is an error.

    Result<LibraryChange> AddFolder(std::u16string_view name);
    Result<LibraryChange> AddItem(std::u16string_view folder, std::u16string_view name);
    // Every record of the folder takes the new name; button entries keep the
    // folder name they copied.
    Result<LibraryChange> RenameFolder(std::u16string_view folder, std::u16string_view new_name);
    // Saved at once, locked items included; an open item is then refreshed in
    // all profiles (a locked one is never refreshed from the editor).
    Result<LibraryChange> RenameItem(std::size_t index, std::u16string_view new_name);
    // Removes the item, withdraws it from every button that used it and keeps
    // the other buttons' indices pointing at the same records; the profiles
    // are saved when any entry changed.
    Result<LibraryChange> DeleteItem(std::size_t index);
    // Removes the folder record and every record of the folder. Buttons that
    // used one of them keep their action and copy but lose the index; the
    // other indices follow their records. Profiles are saved when touched.
    Result<LibraryChange> DeleteFolder(std::u16string_view folder);
    // The editor's store: applies `edit` to an open item, saves and refreshes
    // the item in all profiles. A locked item is left alone (changed false).
    Result<LibraryChange> StoreEdited(std::size_t index, const std::function<void(Record&)>& edit);

    // -- Exchange files ------------------------------------------------------

    // One item. With a selected folder the item goes there, named after the
    // file; without one it comes with a new folder named as stored in the file
    // (made unique) and keeps its stored name. Other fields are as in the file.
    Result<LibraryChange> ImportItemFile(const std::filesystem::path& file,
                                         std::optional<std::u16string_view> selected_folder);
    // A folder file becomes a new folder named after the file (made unique);
    // every record takes that folder name. A file without a folder record gets
    // one, so the folder stays listed.
    Result<LibraryChange> ImportFolderFile(const std::filesystem::path& file);
    // Protected exports write `locked` = 1 into the copies; the library keeps
    // its own values. `file` goes through ExportTarget (the item's or the
    // folder's name inside a folder; a store file is refused).
    Status ExportItem(std::size_t index, const std::filesystem::path& file, bool protect) const;
    Status ExportFolder(std::u16string_view folder, const std::filesystem::path& file,
                        bool protect) const;

  private:
    // The records for reading (a reference member is not const in a const
    // function, and writing access would copy a shared record).
    const RecordList<Record>& Stored() const { return records_; }
    Result<std::u16string> StoredFolder(std::u16string_view folder) const;
    Status CheckItemIndex(std::size_t index) const;
    Result<LibraryChange> ItemChange(std::size_t index) const;
    Result<std::u16string> AcceptedName(NameDialogMode mode, std::u16string_view folder,
                                        std::u16string_view starting_name,
                                        std::u16string_view text) const;
    Result<LibraryChange> Append(const std::vector<Record>& added, LibraryChange change);
    Result<LibraryChange> Remove(std::vector<std::size_t> indices, bool withdraw,
                                 LibraryChange change);
    void RefreshInProfiles(std::size_t index, LibraryChange& change);
    // Saves `records` (and `profiles`, when given) and takes them over.
    Status Commit(RecordList<Record> records, ProfileList* profiles);

    RecordList<Record>& records_;
    ProfileList& profiles_;
    const std::int32_t& current_profile_index_;
    const StoreFiles& store_;
};

} // namespace mousecfg
