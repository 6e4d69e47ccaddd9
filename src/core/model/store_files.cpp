#include "model/store_files.h"

#include "common/platform.h"
#include "common/trace.h"
#include "model/record_file.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>

namespace mousecfg {
namespace {

template <class Record> bool WholeRecords(std::uintmax_t size) {
    return size % sizeof(Record) == 0;
}

bool OneIndexRecord(std::uintmax_t size) {
    return size == sizeof(CurrentIndexRecord);
}

// "YYYYMMDD-HHMMSS" of local time, for the names of damaged copies.
std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    const std::tm local = platform::LocalTime(now);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// A name beside `path` that is not taken: NAME.<tag>-YYYYMMDD-HHMMSS, with
// "-2", "-3", ... when several are made within a second.
Result<std::filesystem::path> AsideName(const std::filesystem::path& path, std::string_view tag) {
    const std::string stem = path.filename().string() + "." + std::string(tag) + "-" + TimeStamp();
    std::error_code error;
    for (int attempt = 1; attempt < 100; ++attempt) {
        const std::string name = attempt == 1 ? stem : stem + "-" + std::to_string(attempt);
        const std::filesystem::path aside = path.parent_path() / name;
        if (!std::filesystem::exists(aside, error)) {
            return aside;
        }
    }
    return Error{"cannot keep " + path.string() + " aside: too many copies"};
}

// Copies a store that does not have a size the program writes to a name of
// its own beside it, so the rewrite that follows cannot destroy what it held.
Status KeepDamagedCopy(const std::filesystem::path& path) {
    const auto copy = AsideName(path, "damaged");
    if (!copy.ok()) {
        return Error{copy.error()};
    }
    std::error_code error;
    if (!std::filesystem::copy_file(path, *copy, error)) {
        return Error{"cannot keep a copy of the damaged " + path.string() + ": " + error.message()};
    }
    DebugTrace("kept damaged %s as %s\r\n", path.string().c_str(), copy->string().c_str());
    return Status::Ok();
}

// True when the file at `path` can be opened for reading (or is not there).
bool Readable(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return true; // nothing a save could destroy (a folder there makes the save fail)
    }
    return std::ifstream(path, std::ios::binary).is_open();
}

template <class Record> struct LoadedRecords {
    std::vector<Record> records;
    bool unreadable = false; // present but could not be read: not to be overwritten at start
};

template <class Record>
LoadedRecords<Record> LoadRecords(const std::filesystem::path& path, LoadedStores& stores) {
    auto bytes = ReadWholeFile(path);
    if (!bytes.ok()) {
        std::error_code error;
        const bool present = std::filesystem::exists(path, error);
        if (present) {
            stores.problems.push_back(bytes.error());
            stores.unreadable.push_back(path.filename().string());
        }
        return {{}, present};
    }
    if (HasPartialRecord<Record>(bytes->size())) {
        stores.problems.push_back(path.string() + " ends in a partial record of " +
                                  std::to_string(bytes->size() % sizeof(Record)) +
                                  " bytes; it was left out, and the file is kept as a damaged copy "
                                  "before it is next saved");
    }
    return {RecordsFromBytes<Record>(*bytes), false};
}

void NoteFailure(const Status& status, std::vector<std::string>& problems) {
    if (!status.ok()) {
        problems.push_back(status.error());
    }
}

} // namespace

StoreFiles::StoreFiles(std::filesystem::path data_folder, FileWriteFn write)
    : folder_(std::move(data_folder)), write_(std::move(write)) {}

LoadedStores StoreFiles::LoadAll(std::int32_t sensor_id, std::u16string_view profile_text,
                                 StoreAccess access) const {
    LoadedStores stores;
    auto& problems = stores.problems;
    const bool writes = access == StoreAccess::kReadWrite;

    const std::filesystem::path index_path = PathOf(kIndexFileName);
    auto index_bytes = ReadWholeFile(index_path);
    std::error_code error;
    if (index_bytes.ok() && index_bytes->size() != sizeof(CurrentIndexRecord)) {
        problems.push_back(index_path.string() + " has " + std::to_string(index_bytes->size()) +
                           " bytes, but it holds exactly " +
                           std::to_string(sizeof(CurrentIndexRecord)));
    } else if (!index_bytes.ok() && std::filesystem::exists(index_path, error)) {
        problems.push_back(index_bytes.error());
        stores.unreadable.push_back(std::string(kIndexFileName));
    }
    const bool index_whole = index_bytes.ok() && index_bytes->size() >= sizeof(CurrentIndexRecord);
    if (index_whole) {
        std::memcpy(&stores.index, index_bytes->data(), sizeof(CurrentIndexRecord));
    }

    auto profiles = LoadRecords<ProfileRecord>(PathOf(kProfileFileName), stores);
    stores.profiles = std::move(profiles.records);
    const bool first_profile = stores.profiles.empty();
    if (first_profile) {
        AppendFirstProfile(stores.profiles, sensor_id, profile_text);
    }
    stores.macros = LoadRecords<MacroRecord>(PathOf(kMacroFileName), stores).records;
    stores.guns = LoadRecords<GunRecord>(PathOf(kGunFileName), stores).records;

    if (writes) {
        {
            const std::lock_guard lock(unreadable_mutex_);
            unreadable_.insert(stores.unreadable.begin(), stores.unreadable.end());
        }
        if (!index_whole) {
            NoteFailure(SaveCurrentIndex(stores.index), problems);
        }
        // An unreadable profile.bin waits for the user's first save, which
        // moves it aside; it is not replaced just because the program started.
        if (first_profile && !profiles.unreadable) {
            NoteFailure(SaveProfiles(stores.profiles), problems);
        }
    }

    stores.index.current_profile_index =
        ValidProfileIndex(stores.profiles, stores.index.current_profile_index);
    for (const std::string& problem : problems) {
        DebugTrace("store: %s\r\n", problem.c_str());
    }
    return stores;
}

std::optional<std::string> StoreFiles::StoreFileAt(const std::filesystem::path& path) const {
    for (const std::string_view name :
         {kIndexFileName, kProfileFileName, kMacroFileName, kGunFileName}) {
        // The same file under any name; or, when the store is not there
        // yet, the same place.
        std::error_code error;
        const std::filesystem::path store = PathOf(name);
        if (std::filesystem::equivalent(path, store, error)) {
            return std::string(name);
        }
        const auto place = std::filesystem::weakly_canonical(path, error);
        if (!error && place == std::filesystem::weakly_canonical(store, error) && !error) {
            return std::string(name);
        }
    }
    return std::nullopt;
}

Status StoreFiles::SaveCurrentIndex(const CurrentIndexRecord& index) const {
    return SaveFile(kIndexFileName, BytesFromRecords(std::span(&index, 1)), OneIndexRecord);
}

Status StoreFiles::SaveProfiles(std::span<const ProfileRecord> profiles) const {
    return SaveFile(kProfileFileName, BytesFromRecords(profiles), WholeRecords<ProfileRecord>);
}

Status StoreFiles::SaveMacros(std::span<const MacroRecord> macros) const {
    return SaveFile(kMacroFileName, BytesFromRecords(macros), WholeRecords<MacroRecord>);
}

Status StoreFiles::SaveGuns(std::span<const GunRecord> guns) const {
    return SaveFile(kGunFileName, BytesFromRecords(guns), WholeRecords<GunRecord>);
}

Status StoreFiles::SaveFile(std::string_view file_name, std::span<const std::uint8_t> bytes,
                            SizeCheck expected_size) const {
    if (Status folder = EnsureFolder(); !folder.ok()) {
        return folder;
    }
    const std::filesystem::path path = PathOf(file_name);
    bool unreadable = !Readable(path);
    {
        const std::lock_guard lock(unreadable_mutex_);
        unreadable |= unreadable_.count(file_name) != 0;
    }
    if (unreadable) {
        if (Status aside = SetUnreadableAside(path); !aside.ok()) {
            return aside;
        }
    }
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) {
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        if (!error && !expected_size(size)) {
            if (Status kept = KeepDamagedCopy(path); !kept.ok()) {
                return kept;
            }
        }
    }
    return SaveFileAtomically(path, bytes, write_);
}

// What could not be read may still be worth something to the user (a file
// with other permissions, a disk that reads it another day): it keeps its
// bytes under a name of its own, and the save writes a new file in its place.
Status StoreFiles::SetUnreadableAside(const std::filesystem::path& path) const {
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        const auto aside = AsideName(path, "unreadable");
        if (!aside.ok()) {
            return Error{aside.error() + "; nothing was saved"};
        }
        std::filesystem::rename(path, *aside, error);
        if (error) {
            return Error{"cannot save " + path.string() +
                         ": the file there could not be read and cannot be moved aside (" +
                         error.message() + "); nothing was saved"};
        }
        DebugTrace("kept unreadable %s as %s\r\n", path.string().c_str(), aside->string().c_str());
    }
    const std::lock_guard lock(unreadable_mutex_);
    unreadable_.erase(path.filename().string());
    return Status::Ok();
}

Status StoreFiles::EnsureFolder() const {
    std::error_code error;
    const auto status = std::filesystem::status(folder_, error);
    if (std::filesystem::is_directory(status)) {
        return Status::Ok();
    }
    if (std::filesystem::exists(status)) {
        return Error{"cannot save the settings: " + folder_.string() +
                     " is a file, not a folder; move it away and try again"};
    }
    if (!std::filesystem::create_directories(folder_, error) && error) {
        return Error{"cannot create the folder " + folder_.string() + ": " + error.message()};
    }
    return Status::Ok();
}

} // namespace mousecfg
