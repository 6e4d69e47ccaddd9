#include "model/store_files.h"

#include "common/platform.h"
#include "common/trace.h"
#include "model/record_file.h"

#include <cerrno>
#include <cstring>
#include <ctime>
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

// Copies a store that does not have a size the program writes to a name of
// its own beside it, so the rewrite that follows cannot destroy what it held.
Status KeepDamagedCopy(const std::filesystem::path& path) {
    const std::string stem = path.filename().string() + ".damaged-" + TimeStamp();
    std::error_code error;
    for (int attempt = 1; attempt < 100; ++attempt) {
        const std::string name = attempt == 1 ? stem : stem + "-" + std::to_string(attempt);
        const std::filesystem::path copy = path.parent_path() / name;
        if (std::filesystem::exists(copy, error)) {
            continue;
        }
        if (!std::filesystem::copy_file(path, copy, error)) {
            return Error{"cannot keep a copy of the damaged " + path.string() + ": " +
                         error.message()};
        }
        DebugTrace("kept damaged %s as %s\r\n", path.string().c_str(), name.c_str());
        return Status::Ok();
    }
    return Error{"cannot keep a copy of the damaged " + path.string() + ": too many copies"};
}

template <class Record> struct LoadedRecords {
    std::vector<Record> records;
    bool unreadable = false; // present but could not be read: not to be overwritten at start
};

template <class Record>
LoadedRecords<Record> LoadRecords(const std::filesystem::path& path,
                                  std::vector<std::string>& problems) {
    auto bytes = ReadWholeFile(path);
    if (!bytes.ok()) {
        std::error_code error;
        const bool present = std::filesystem::exists(path, error);
        if (present) {
            problems.push_back(bytes.error());
        }
        return {{}, present};
    }
    if (HasPartialRecord<Record>(bytes->size())) {
        problems.push_back(path.string() + " ends in a partial record of " +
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

LoadedStores StoreFiles::LoadAll(std::int32_t sensor_id, std::u16string_view profile_text) const {
    LoadedStores stores;
    auto& problems = stores.problems;

    auto index_bytes = ReadWholeFile(PathOf(kIndexFileName));
    if (index_bytes.ok() && index_bytes->size() >= sizeof(CurrentIndexRecord)) {
        std::memcpy(&stores.index, index_bytes->data(), sizeof(CurrentIndexRecord));
    } else {
        NoteFailure(SaveCurrentIndex(stores.index), problems);
    }

    auto profiles = LoadRecords<ProfileRecord>(PathOf(kProfileFileName), problems);
    stores.profiles = std::move(profiles.records);
    if (stores.profiles.empty()) {
        AppendFirstProfile(stores.profiles, sensor_id, profile_text);
        if (!profiles.unreadable) {
            NoteFailure(SaveProfiles(stores.profiles), problems);
        }
    }
    stores.macros = LoadRecords<MacroRecord>(PathOf(kMacroFileName), problems).records;
    stores.guns = LoadRecords<GunRecord>(PathOf(kGunFileName), problems).records;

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
