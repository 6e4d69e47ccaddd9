#include "model/store_files.h"

#include "common/platform.h"
#include "common/trace.h"
#include "model/record_file.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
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

// What loading found of a store file and the problems it reports.
struct StoreProblems {
    std::vector<std::string>& problems;
    std::vector<std::string>* unreadable; // names of stores present but unreadable
};

void NoteUnreadable(const std::filesystem::path& path, const std::string& error,
                    const StoreProblems& report) {
    report.problems.push_back(error);
    if (report.unreadable != nullptr) {
        report.unreadable->push_back(path.filename().string());
    }
}

// A list's store opened and sized: whole records in it, or unreadable (present
// but not to be read, and not to be overwritten at start). Missing is neither.
template <class Record> struct OpenedRecords {
    std::optional<ReadableFile> file;
    std::size_t count = 0;
    bool unreadable = false;
};

template <class Record>
OpenedRecords<Record> OpenRecords(const std::filesystem::path& path, const StoreProblems& report) {
    OpenedRecords<Record> opened;
    auto file = ReadableFile::Open(path);
    if (!file.ok()) {
        std::error_code error;
        opened.unreadable = std::filesystem::exists(path, error);
        if (opened.unreadable) {
            NoteUnreadable(path, file.error(), report);
        }
        return opened;
    }
    const std::uint64_t size = file->size();
    if (HasPartialRecord<Record>(size)) {
        report.problems.push_back(path.string() + " ends in a partial record of " +
                                  std::to_string(size % sizeof(Record)) +
                                  " bytes; it was left out, and the file is kept as a damaged copy "
                                  "before it is next saved");
    }
    opened.count = static_cast<std::size_t>(size / sizeof(Record));
    opened.file.emplace(std::move(*file));
    return opened;
}

template <class Record> struct LoadedRecords {
    RecordList<Record> records;
    std::size_t count = 0;   // whole records in the file, read or not
    bool unreadable = false; // present but could not be read: not to be overwritten at start
};

// Reads the whole records of a store straight into the list's records, in
// one pass over the file; with `read` false the file is only looked at.
template <class Record>
LoadedRecords<Record> LoadRecords(const std::filesystem::path& path, bool read,
                                  const StoreProblems& report) {
    OpenedRecords<Record> opened = OpenRecords<Record>(path, report);
    LoadedRecords<Record> loaded{{}, opened.count, opened.unreadable};
    if (!read || !opened.file) {
        return loaded;
    }
    const auto pieces = loaded.records.AppendUnfilled(opened.count);
    if (Status whole = opened.file->ReadAll(pieces); !whole.ok()) {
        loaded.records.clear();
        loaded.count = 0;
        loaded.unreadable = true;
        NoteUnreadable(path, whole.error(), report);
    }
    return loaded;
}

// Data.bin's pair; `whole` false when the file is missing, short or unreadable.
CurrentIndexRecord LoadIndex(const std::filesystem::path& path, const StoreProblems& report,
                             bool& whole) {
    CurrentIndexRecord index;
    auto bytes = ReadWholeFile(path);
    std::error_code error;
    if (bytes.ok() && bytes->size() != sizeof(CurrentIndexRecord)) {
        report.problems.push_back(path.string() + " has " + std::to_string(bytes->size()) +
                                  " bytes, but it holds exactly " +
                                  std::to_string(sizeof(CurrentIndexRecord)));
    } else if (!bytes.ok() && std::filesystem::exists(path, error)) {
        NoteUnreadable(path, bytes.error(), report);
    }
    whole = bytes.ok() && bytes->size() >= sizeof(CurrentIndexRecord);
    if (whole) {
        std::memcpy(&index, bytes->data(), sizeof(CurrentIndexRecord));
    }
    return index;
}

void TraceProblems(const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) {
        DebugTrace("store: %s\r\n", problem.c_str());
    }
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
                                 StoreAccess access, const StoreParts& parts) const {
    LoadedStores stores;
    auto& problems = stores.problems;
    const StoreProblems report{problems, &stores.unreadable};
    const bool writes = access == StoreAccess::kReadWrite;

    bool index_whole = false;
    stores.index = LoadIndex(PathOf(kIndexFileName), report, index_whole);

    auto profiles = LoadRecords<ProfileRecord>(PathOf(kProfileFileName), parts.profiles, report);
    stores.profiles = std::move(profiles.records);
    const bool first_profile = profiles.count == 0;
    if (first_profile) {
        AppendFirstProfile(stores.profiles, sensor_id, profile_text);
    }
    const std::size_t profile_count = first_profile ? 1 : profiles.count;
    stores.macros = LoadRecords<MacroRecord>(PathOf(kMacroFileName), parts.macros, report).records;
    stores.guns = LoadRecords<GunRecord>(PathOf(kGunFileName), parts.guns, report).records;

    if (writes) {
        for (const std::string_view name :
             {kIndexFileName, kProfileFileName, kMacroFileName, kGunFileName}) {
            if (const int removed = RemoveStaleTemporaries(PathOf(name)); removed > 0) {
                DebugTrace("removed %d temporary files of %s left by saves that died\r\n", removed,
                           std::string(name).c_str());
            }
        }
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
        ValidProfileIndex(profile_count, stores.index.current_profile_index);
    TraceProblems(problems);
    return stores;
}

CurrentProfileLook StoreFiles::LookAtCurrentProfile(std::int32_t sensor_id,
                                                    std::u16string_view profile_text) const {
    CurrentProfileLook look;
    const StoreProblems report{look.problems, nullptr};
    bool index_whole = false;
    look.index = LoadIndex(PathOf(kIndexFileName), report, index_whole);
    auto profiles = OpenRecords<ProfileRecord>(PathOf(kProfileFileName), report);
    look.profile_count = profiles.count;
    look.index.current_profile_index =
        ValidProfileIndex(profiles.count, look.index.current_profile_index);
    if (profiles.count > 0) {
        const auto at = static_cast<std::uint64_t>(look.index.current_profile_index);
        const std::span record(reinterpret_cast<std::uint8_t*>(&look.profile), sizeof look.profile);
        if (Status read = profiles.file->ReadAt(at * sizeof look.profile, record); !read.ok()) {
            look.problems.push_back(read.error()); // as a whole read: unreadable, first profile
            look.profile_count = 0;
        }
    }
    if (look.profile_count == 0) {
        ProfileList first;
        AppendFirstProfile(first, sensor_id, profile_text);
        look.profile = first.front();
        look.profile_count = 1;
        look.index.current_profile_index = 0;
    }
    OpenRecords<MacroRecord>(PathOf(kMacroFileName), report);
    OpenRecords<GunRecord>(PathOf(kGunFileName), report);
    TraceProblems(look.problems);
    return look;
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

namespace {

std::vector<std::span<const std::uint8_t>> Images(const CurrentIndexRecord& index) {
    return {std::span(reinterpret_cast<const std::uint8_t*>(&index), sizeof index)};
}

template <class Record>
std::vector<std::span<const std::uint8_t>> Images(const RecordList<Record>& records) {
    return records.Images();
}

} // namespace

// A copy of the state is the snapshot: the index is 8 bytes, and a list's
// copy shares its records.
template <class State>
Status StoreFiles::Save(std::string_view file_name, const State& state,
                        SizeCheck expected_size) const {
    if (writer_ == nullptr) {
        return SaveFile(file_name, Images(state), expected_size);
    }
    writer_->Queue(file_name, [this, file_name, snapshot = state, expected_size] {
        return SaveFile(file_name, Images(snapshot), expected_size);
    });
    return Status::Ok();
}

void StoreFiles::WaitUntilWritten() const {
    if (writer_ != nullptr) {
        writer_->WaitUntilWritten();
    }
}

Status StoreFiles::SaveCurrentIndex(const CurrentIndexRecord& index) const {
    return Save(kIndexFileName, index, OneIndexRecord);
}

Status StoreFiles::SaveProfiles(const ProfileList& profiles) const {
    return Save(kProfileFileName, profiles, WholeRecords<ProfileRecord>);
}

Status StoreFiles::SaveMacros(const MacroList& macros) const {
    return Save(kMacroFileName, macros, WholeRecords<MacroRecord>);
}

Status StoreFiles::SaveGuns(const GunList& guns) const {
    return Save(kGunFileName, guns, WholeRecords<GunRecord>);
}

Status StoreFiles::SaveFile(std::string_view file_name, Pieces pieces,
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
    return SaveFileAtomically(path, pieces, write_);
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
