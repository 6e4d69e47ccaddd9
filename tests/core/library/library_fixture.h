/*
 * Builds, for each record kind, a throwaway program folder whose Data folder holds the store
 * files, plus three default profiles and a FolderLibrary built from the fixture's own record list,
 * profiles, current index and store. KindFiles gives the store and exchange-file names for each
 * kind. RecordKind gives the kind's new-item template, item-name member and save member. Tests
 * seed records with Seed and act on library_. They then check the list in memory with Names(), or
 * what reached disk with StoredRecords and StoredProfiles.
 */
#pragma once
// A program folder with a library, three profiles (the second is current)
// and the store files in its Data folder, for the tests of the macro and gun
// libraries. Names in expectations are UTF-8 "Folder/" for a folder record
// and "Folder/item" for an item.

#include "common/name_text.h"
#include "core/config/temp_folder.h"
#include "guns/gun_library.h"
#include "macros/macro_library.h"
#include "model/profile_defaults.h"
#include "model/record_file.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace mousecfg::testing {

// What the tests need to know of each kind beyond RecordKind.
template <class Record> struct KindFiles;

// The macro store file inside Data, and the extensions of a one-macro exchange file and a
// whole-folder exchange file.
template <> struct KindFiles<MacroRecord> {
    static constexpr const char* kStore = "macro.bin";
    static constexpr const char* kItemExtension = ".mbin";
    static constexpr const char* kFolderExtension = ".mbins";
};

template <> struct KindFiles<GunRecord> {
    static constexpr const char* kStore = "gun.bin";
    static constexpr const char* kItemExtension = ".gbin";
    static constexpr const char* kFolderExtension = ".gbins";
};

// A file that cannot be opened yields an empty vector, because the failed stream's iterator
// already equals the end iterator.
inline std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void WriteFileBytes(const std::filesystem::path& path,
                           const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

template <class Record> class LibraryFixture : public ::testing::Test {
  public:
    using Kind = RecordKind<Record>;
    using Files = KindFiles<Record>;

    // Each profile starts from MakeDefaultRecord(3335) with only its name changed; with current_
    // at 1, P1 is the current profile.
    LibraryFixture() {
        for (const char16_t* name : {u"P0", u"P1", u"P2"}) {
            WriteName(profiles_.emplace_back(MakeDefaultRecord(3335)).profile_name, name);
        }
    }

    // Every byte besides the name and the folder flag stays zero, which the macro tests compare
    // byte for byte.
    static Record Folder(std::u16string_view name) {
        Record record{};
        WriteName(record.folder_name, name);
        record.is_folder = 1;
        return record;
    }

    // Starts from the kind's new-item template so its defaults are kept, then writes the folder
    // name and, through the kind's member pointer, the item name.
    static Record Item(std::u16string_view folder, std::u16string_view name) {
        Record record = Kind::kKind.new_item();
        WriteName(record.folder_name, folder);
        WriteName(record.*Kind::kKind.item_name, name);
        return record;
    }

    // Sets payload bytes (actions or bullets) so that records differ.
    static Record Marked(Record record, std::uint8_t mark) {
        // The record is taken by value, so only the returned copy carries the mark, written at a
        // fixed offset and into the last byte.
        auto* bytes = reinterpret_cast<std::uint8_t*>(&record);
        bytes[216] = mark;
        bytes[sizeof(Record) - 1] = mark;
        return record;
    }

    // Puts records in the library and its store file.
    void Seed(std::vector<Record> records) {
        // records_ is replaced before the save so the library and the store file hold the same
        // list; a failed save aborts only Seed, not the calling test.
        records_ = std::move(records);
        ASSERT_TRUE((store_.*Kind::kKind.save)(records_).ok());
    }

    // Each name is the folder name, a slash and the item name; a folder record has an empty item
    // name, so it reads as "Games/".
    static std::vector<std::string> Names(const auto& records) {
        std::vector<std::string> names;
        for (const Record& record : records) {
            names.push_back(Utf16ToUtf8(ReadName(record.folder_name)) + "/" +
                            Utf16ToUtf8(ReadName(record.*Kind::kKind.item_name)));
        }
        return names;
    }
    std::vector<std::string> Names() const { return Names(records_); }

    std::filesystem::path StorePath() const { return store_.PathOf(Files::kStore); }
    std::vector<Record> StoredRecords() const {
        return RecordsFromBytes<Record>(FileBytes(StorePath()));
    }
    ProfileList StoredProfiles() const {
        return RecordsFromBytes<ProfileRecord>(FileBytes(store_.PathOf("profile.bin")));
    }

    std::filesystem::path File(const std::string& stem, const char* extension) const {
        return home_.path() / (stem + extension);
    }
    std::filesystem::path ItemFile(const std::string& stem) const {
        return File(stem, Files::kItemExtension);
    }
    std::filesystem::path FolderFile(const std::string& stem) const {
        return File(stem, Files::kFolderExtension);
    }
    // Writes the records in store-file layout straight to `path`, bypassing the library, so tests
    // can prepare exchange files to import.
    void WriteRecords(const std::filesystem::path& path, std::vector<Record> records) const {
        WriteFileBytes(path, BytesFromRecords(std::span<const Record>(records)));
    }

    TempFolder home_;
    // Declared after home_ because its folder is derived from home_'s path, and members are built
    // in declaration order.
    StoreFiles store_{home_.path() / "Data"};
    RecordList<Record> records_;
    ProfileList profiles_;
    std::int32_t current_ = 1;
    // Declared last, so every member it is given is already constructed.
    FolderLibrary<Record> library_{records_, profiles_, current_, store_};
};

using LibraryKinds = ::testing::Types<MacroRecord, GunRecord>;

} // namespace mousecfg::testing
