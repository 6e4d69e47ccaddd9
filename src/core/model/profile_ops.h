#pragma once
// The profile bar's operations on the profile list, without the window: Add,
// Delete, Rename, Reset, Import and Export of single profiles as .pbin files.
// The window asks the questions (confirmations, file names) and shows the
// results; everything that decides names, indices and files is here. Changes
// that save profile.bin are made on a copy and taken over only once saved.

#include "common/result.h"
#include "model/exchange_file.h"
#include "model/profile_list.h"
#include "model/store_files.h"

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace mousecfg {

inline constexpr ExchangeFileKind kProfileFile{"pbin", "profile record", true};

// Appends a copy of `default_profile` named `profile_text` (the language text
// of "profile_text") followed by the new profile count, made unique with the
// chained rule (X_1, X_1_2, ...), and saves profile.bin. Returns its index,
// which the window then selects.
Result<std::size_t> AddProfile(ProfileList& profiles, const ProfileRecord& default_profile,
                               std::u16string_view profile_text, const StoreFiles& store);

// Only a list of two or more profiles can lose one.
bool CanDeleteProfile(const ProfileList& profiles);

// Removes the profile at `index` and saves profile.bin. Returns the index to
// select next: the same position, or the one before when the last was
// deleted. The last remaining profile is never deleted (an error).
Result<std::size_t> DeleteProfile(ProfileList& profiles, std::size_t index,
                                  const StoreFiles& store);

// A refused name leaves the profile as it was; the edit box shows the old
// name again and the window says why.
enum class RenameOutcome {
    kRenamed,        // stored and saved
    kUnchanged,      // the same name, perhaps in other letter case: nothing stored
    kRefusedEmpty,   // no name at all
    kRefusedInvalid, // a control character (a pasted tab or line break)
    kRefusedTaken,   // another profile's name, ignoring case
};

// The rename check when the name box loses focus. An over-long name is
// shortened to the 49 units a name field holds.
Result<RenameOutcome> RenameProfile(ProfileList& profiles, std::size_t index,
                                    std::u16string_view text, const StoreFiles& store);

// Copies `default_profile` over `profile`, keeping its name. Sending it to the
// mouse (which also saves the stores) is the caller's next step.
void ResetProfile(ProfileRecord& profile, const ProfileRecord& default_profile);

// Why an import failed, for the window to say so in its own words.
enum class ImportFault {
    kNone,
    kNotAProfile, // not exactly one profile record
    kUnreadable,  // the file could not be read
    kNotSaved,    // profile.bin could not be saved: nothing was added
};

// Appends the profile of a .pbin file (exactly one record, else refused whole)
// under its stored name made unique with "_1", "_2", ... from that name; a
// record without a name is named after the file. profile.bin is saved, so the
// import survives a restart. Returns the new index; on failure `fault` (when
// given) says which step failed.
Result<std::size_t> ImportProfile(ProfileList& profiles, const std::filesystem::path& file,
                                  const StoreFiles& store, ImportFault* fault = nullptr);

// Writes the record unchanged as a .pbin file, at the target ExportTarget
// makes of `file` (a folder takes the profile's name; a store is refused).
Status ExportProfile(const ProfileRecord& profile, const std::filesystem::path& file,
                     const StoreFiles& store);

} // namespace mousecfg
