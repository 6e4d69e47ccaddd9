/*
 * Carries out the profile bar's list operations, each returning an index, outcome or status for
 * the window. Add, Delete, Rename and Import build a changed copy of the list and pass it to
 * Commit. Commit saves the copy through StoreFiles and only then replaces the caller's list, so a
 * failed save leaves the list and its indices untouched. Candidate names are checked against the
 * current list, ignoring case, through ProfileNameTaken. Reset works on a single record in place,
 * and Export writes one record without touching the list.
 */
#include "model/profile_ops.h"

#include "common/name_text.h"
#include "common/unique_name.h"
#include "model/export_target.h"

#include <string>

namespace mousecfg {
namespace {

NameTaken ProfileNameTaken(const ProfileList& profiles) {
    return [&profiles](std::u16string_view name) { return ProfileNameExists(profiles, name); };
}

// Saves the changed list and takes it over; on failure the old list stays.
Status Commit(ProfileList& profiles, ProfileList changed, const StoreFiles& store) {
    // The save sees the new list before the caller's list changes; the other order would leave an
    // unsaved list in place when saving fails.
    if (Status saved = store.SaveProfiles(changed); !saved.ok()) {
        return saved;
    }
    profiles = std::move(changed);
    return Status::Ok();
}

} // namespace

Result<std::size_t> AddProfile(ProfileList& profiles, const ProfileRecord& default_profile,
                               std::u16string_view profile_text, const StoreFiles& store) {
    const std::u16string numbered =
        std::u16string(profile_text) + Utf8ToUtf16(std::to_string(profiles.size() + 1));
    ProfileList changed = profiles;
    ProfileRecord& record = changed.emplace_back(default_profile);
    // Uniqueness is tested against the list before the append, so the copied default record's own
    // name plays no part.
    WriteName(record.profile_name, UniqueNameChained(numbered, ProfileNameTaken(profiles)));
    if (Status saved = Commit(profiles, std::move(changed), store); !saved.ok()) {
        return Error{saved.error()};
    }
    return profiles.size() - 1;
}

bool CanDeleteProfile(const ProfileList& profiles) {
    return profiles.size() >= 2;
}

Result<std::size_t> DeleteProfile(ProfileList& profiles, std::size_t index,
                                  const StoreFiles& store) {
    if (index >= profiles.size()) {
        return Error{"there is no profile at index " + std::to_string(index)};
    }
    if (!CanDeleteProfile(profiles)) {
        return Error{"the last profile cannot be deleted"};
    }
    ProfileList changed = profiles;
    changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(index));
    if (Status saved = Commit(profiles, std::move(changed), store); !saved.ok()) {
        return Error{saved.error()};
    }
    // Deleting index 2 of three leaves two profiles and returns min(2, 1) = 1; deleting index 0
    // returns 0, now the former second profile.
    return std::min(index, profiles.size() - 1);
}

Result<RenameOutcome> RenameProfile(ProfileList& profiles, std::size_t index,
                                    std::u16string_view text, const StoreFiles& store) {
    if (index >= profiles.size()) {
        return Error{"there is no profile at index " + std::to_string(index)};
    }
    const std::u16string_view name = ShortenName(text);
    // This comparison comes before the taken test, so the profile's own name never counts as
    // taken. A case-only change such as "game" to "Game" is reported unchanged and not stored.
    if (EqualIgnoringCase(name, ReadName(profiles[index].profile_name))) {
        return RenameOutcome::kUnchanged;
    }
    if (name.empty()) {
        return RenameOutcome::kRefusedEmpty;
    }
    if (!TypedNameProblem(name).empty()) {
        return RenameOutcome::kRefusedInvalid;
    }
    if (ProfileNameExists(profiles, name)) {
        return RenameOutcome::kRefusedTaken;
    }
    ProfileList changed = profiles;
    WriteName(changed[index].profile_name, name);
    if (Status saved = Commit(profiles, std::move(changed), store); !saved.ok()) {
        return Error{saved.error()};
    }
    return RenameOutcome::kRenamed;
}

void ResetProfile(ProfileRecord& profile, const ProfileRecord& default_profile) {
    // The name is read before the assignment overwrites the whole record.
    const std::u16string name = ReadName(profile.profile_name);
    profile = default_profile;
    WriteName(profile.profile_name, name);
}

Result<std::size_t> ImportProfile(ProfileList& profiles, const std::filesystem::path& file,
                                  const StoreFiles& store, ImportFault* fault) {
    const auto failed = [fault](ImportFault why, const std::string& text) {
        if (fault != nullptr) {
            *fault = why;
        }
        return Error{text};
    };
    ExchangeReadFault read_fault = ExchangeReadFault::kNone;
    auto read = ReadExchangeFile<ProfileRecord>(file, kProfileFile, &read_fault);
    if (!read.ok()) {
        // A size fault is reported as not a profile record; every other read failure is reported
        // as unreadable.
        return failed(read_fault == ExchangeReadFault::kSize ? ImportFault::kNotAProfile
                                                             : ImportFault::kUnreadable,
                      read.error());
    }
    ProfileRecord& record = read->front();
    std::u16string stored = WithoutControlCharacters(ReadName(record.profile_name));
    if (stored.empty()) {
        // Control characters are stripped before the empty test, so a name made only of tabs or
        // line breaks also falls back to the file's stem, as "fps.pbin" gives "fps".
        stored = WithoutControlCharacters(Utf8ToUtf16(file.stem().string()));
    }
    // The numbered rule is used here, starting from the stored name, rather than the chained rule
    // that Add uses.
    WriteName(record.profile_name, UniqueNameNumbered(stored, ProfileNameTaken(profiles)));
    ProfileList changed = profiles;
    changed.push_back(record);
    if (Status saved = Commit(profiles, std::move(changed), store); !saved.ok()) {
        return failed(ImportFault::kNotSaved, saved.error());
    }
    return profiles.size() - 1;
}

Status ExportProfile(const ProfileRecord& profile, const std::filesystem::path& file,
                     const StoreFiles& store) {
    const auto target = ExportTarget(file, kProfileFile, ReadName(profile.profile_name), store);
    if (!target.ok()) {
        return Error{target.error()};
    }
    // The record is written as it stands, stored name included, as a one-element span.
    return WriteExchangeFile<ProfileRecord>(*target, std::span(&profile, 1));
}

} // namespace mousecfg
