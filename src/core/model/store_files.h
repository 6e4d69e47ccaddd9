#pragma once
// The store files in P/Data: Data.bin (which profile is current), profile.bin,
// macro.bin and gun.bin (the profile list and the two libraries, as records
// back to back). Every save rewrites one whole file atomically and reports a
// failure to the caller; a file of unexpected size is first copied aside as
// NAME.damaged-YYYYMMDD-HHMMSS so nothing a user had is destroyed.

#include "common/atomic_file.h"
#include "common/program_folder.h"
#include "common/result.h"
#include "model/gun_record.h"
#include "model/macro_record.h"
#include "model/profile_list.h"
#include "model/record_list.h"
#include "model/store_writer.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace mousecfg {

// The 8 bytes of Data.bin.
struct CurrentIndexRecord {
    std::int32_t current_profile_index = 0;
    std::int32_t reserved = 0; // written 0 when the file is made, carried along
};
static_assert(sizeof(CurrentIndexRecord) == 8);
static_assert(offsetof(CurrentIndexRecord, reserved) == 4);
static_assert(std::has_unique_object_representations_v<CurrentIndexRecord>);

inline constexpr std::string_view kIndexFileName = "Data.bin";
inline constexpr std::string_view kProfileFileName = "profile.bin";
inline constexpr std::string_view kMacroFileName = "macro.bin";
inline constexpr std::string_view kGunFileName = "gun.bin";

// How the stores are opened.
enum class StoreAccess {
    // The program and the commands that change something: a missing Data.bin
    // or profile.bin is made at once, temporary files of saves that died
    // with their process (".NAME.tmp-PID-N") are cleared away.
    kReadWrite,
    // Commands that only look: nothing is written or removed; the defaults
    // stand in memory for what is missing.
    kReadOnly,
};

using MacroList = RecordList<MacroRecord>;
using GunList = RecordList<GunRecord>;

// Which lists a load reads whole. A list left out is only looked at (opened
// and sized), so its problems are reported as a whole read reports them,
// and it stays empty in memory, except that a profile list with no record in
// its file still gets its first profile.
struct StoreParts {
    bool profiles = true;
    bool macros = true;
    bool guns = true;
};

// Everything the stores hold after start-up.
struct LoadedStores {
    CurrentIndexRecord index; // current_profile_index always names a profile
    ProfileList profiles;     // never empty when read
    MacroList macros;
    GunList guns;
    // What went wrong on the way (unreadable files, partial records dropped,
    // saves that failed); the caller shows or traces them.
    std::vector<std::string> problems;
    // The stores that are there but could not be read (their names). The
    // lists stand empty (or with the first profile) in their place; the files
    // are moved aside, never overwritten, when they are first saved.
    std::vector<std::string> unreadable;
};

// The current profile alone, for a look at it that costs the same whatever
// the number of profiles: Data.bin and one record are read, the lists are
// only looked at. Problems are those a whole read-only load would report.
struct CurrentProfileLook {
    CurrentIndexRecord index;
    std::size_t profile_count = 0; // the first profile made in memory counts
    ProfileRecord profile{};
    std::vector<std::string> problems;
};

class StoreFiles {
  public:
    explicit StoreFiles(std::filesystem::path data_folder = DataFolder(),
                        FileWriteFn write = WriteAllToFd);

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path PathOf(std::string_view file_name) const { return folder_ / file_name; }
    // The name of the store file `path` is (the same file, by identity: a
    // link or another spelling of the path counts; a store not made yet by
    // its place), or nullopt.
    std::optional<std::string> StoreFileAt(const std::filesystem::path& path) const;

    // Start-up: Data.bin, profile.bin, macro.bin, gun.bin in this order. A
    // missing or short Data.bin is recreated with index 0; a missing or empty
    // profile.bin gets the first profile (named from `profile_text`, the
    // language text of "profile_text"), which is saved at once; missing
    // libraries stay empty and are not written. An index outside the list
    // selects 0. Never creates the Data folder unless it saves; read-only
    // access never writes at all.
    LoadedStores LoadAll(std::int32_t sensor_id, std::u16string_view profile_text,
                         StoreAccess access = StoreAccess::kReadWrite,
                         const StoreParts& parts = {}) const;
    // Hands the whole records of a list's store to `visit` a batch at a time,
    // in file order, with the index of the batch's first record and the
    // number of records in the file; the list is never held whole, so a
    // listing costs what reading the file once costs. A missing store has no
    // records; one that cannot be read is an error.
    template <class Record>
    Status
    VisitRecords(std::string_view file_name,
                 const std::function<void(std::span<const Record> batch, std::size_t first_index,
                                          std::size_t total)>& visit) const;
    // Read-only; see CurrentProfileLook.
    CurrentProfileLook LookAtCurrentProfile(std::int32_t sensor_id,
                                            std::u16string_view profile_text) const;

    Status SaveCurrentIndex(const CurrentIndexRecord& index) const;
    Status SaveProfiles(const ProfileList& profiles) const;
    Status SaveMacros(const MacroList& macros) const;
    Status SaveGuns(const GunList& guns) const;

    // From now on every save takes a snapshot of what it is given, hands it
    // to `writer` and returns at once; a failure reaches the writer's failure
    // handler instead of the caller. Null makes saves write before they
    // return again. The writer must outlive the saves handed to it.
    void WriteInBackground(StoreWriter* writer) { writer_ = writer; }
    // Returns once every save handed to the writer so far is written.
    void WaitUntilWritten() const;

  private:
    // Tells whether a store of this many bytes is one the program wrote.
    using SizeCheck = bool (*)(std::uintmax_t size);
    using Pieces = std::span<const std::span<const std::uint8_t>>;

    // Writes now, or hands a snapshot of `state` to the writer.
    template <class State>
    Status Save(std::string_view file_name, const State& state, SizeCheck expected_size) const;
    Status SaveFile(std::string_view file_name, Pieces pieces, SizeCheck expected_size) const;
    Status EnsureFolder() const;
    // Moves a store that cannot be read out of the way of the save to come.
    Status SetUnreadableAside(const std::filesystem::path& path) const;

    std::filesystem::path folder_;
    FileWriteFn write_;
    StoreWriter* writer_ = nullptr;
    // Stores found unreadable by LoadAll, set aside at their first save.
    mutable std::mutex unreadable_mutex_;
    mutable std::set<std::string, std::less<>> unreadable_;
};

template <class Record>
Status StoreFiles::VisitRecords(
    std::string_view file_name,
    const std::function<void(std::span<const Record>, std::size_t, std::size_t)>& visit) const {
    const std::filesystem::path path = PathOf(file_name);
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return Status::Ok();
    }
    auto file = ReadableFile::Open(path);
    if (!file.ok()) {
        return Error{file.error()};
    }
    // Batches of 64 KiB stay in the cache and cost few pages to map; more
    // reads of less are cheaper than that.
    constexpr std::size_t kBatch = 64 * 1024 / sizeof(Record) + 1;
    const auto total = static_cast<std::size_t>(file->size() / sizeof(Record));
    // A small store costs no more memory than it holds.
    std::vector<Record> batch(std::min(kBatch, total));
    for (std::size_t first = 0; first < total; first += kBatch) {
        const std::size_t count = std::min(kBatch, total - first);
        const std::span bytes(reinterpret_cast<std::uint8_t*>(batch.data()),
                              count * sizeof(Record));
        if (Status read = file->ReadAll(std::span(&bytes, 1)); !read.ok()) {
            return read;
        }
        visit(std::span<const Record>(batch.data(), count), first, total);
    }
    return Status::Ok();
}

} // namespace mousecfg
