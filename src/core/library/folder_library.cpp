/*
 * Holds the FolderLibrary helpers that do not depend on the record type: names derived from import
 * file names, quoted names for messages, and the walks over every profile's button entries that
 * follow a removal or look for references.
 */
#include "library/folder_library_impl.h"

#include <algorithm>

namespace mousecfg::folder_library_detail {

std::u16string FileStem(const std::filesystem::path& file) {
    // The name `add` would store had the user typed the file's name.
    std::u16string name = DialogName(WithoutControlCharacters(Utf8ToUtf16(file.stem().string())));
    // A stem that has nothing left after cleaning falls back to "imported".
    return name.empty() ? u"imported" : name;
}

std::u16string NameOrStem(std::u16string name, const std::filesystem::path& file) {
    name = WithoutControlCharacters(name);
    return name.empty() ? FileStem(file) : name;
}

std::string Quoted(std::u16string_view name) {
    return "\"" + Utf16ToUtf8(name) + "\"";
}

// Example: with removed {2, 5} and old_size 8, an entry of 3 becomes 2, 5 becomes -1 and 7 becomes
// 5. Entries of 9 or -1 stay as they are.
Renumbered RenumberReferences(ProfileList& profiles, std::int32_t ButtonEntry::*member,
                              std::span<const std::size_t> removed, std::size_t old_size,
                              std::int32_t interest_index) {
    Renumbered result;
    // Reads go through this const view; only entries that actually change are written through
    // `profiles`.
    const ProfileList& look = profiles;
    for (std::size_t p = 0; p < profiles.size(); ++p) {
        for (int slot = 0; slot < kButtonCount; ++slot) {
            const std::int32_t index = look[p].buttons[slot].*member;
            if (index < 0 || static_cast<std::size_t>(index) >= old_size) {
                continue;
            }
            const auto at =
                std::lower_bound(removed.begin(), removed.end(), static_cast<std::size_t>(index));
            const bool gone = at != removed.end() && *at == static_cast<std::size_t>(index);
            const std::int32_t now =
                gone ? -1 : index - static_cast<std::int32_t>(at - removed.begin());
            if (now == index) {
                continue;
            }
            profiles[p].buttons[slot].*member = now; // only a profile that changes is copied
            result.any = true;
            // Reports whether the profile at `interest_index` had an entry changed, so the caller
            // knows the current profile's buttons must be redrawn.
            result.interest |= static_cast<std::int64_t>(p) == interest_index;
        }
    }
    return result;
}

bool AnyReference(const ProfileList& profiles, std::int32_t ButtonEntry::*member,
                  std::int32_t index) {
    // Checks every slot of every profile, whatever the slot's action.
    return std::any_of(profiles.begin(), profiles.end(), [&](const ProfileRecord& profile) {
        return std::any_of(std::begin(profile.buttons), std::end(profile.buttons),
                           [&](const ButtonEntry& entry) { return entry.*member == index; });
    });
}

} // namespace mousecfg::folder_library_detail
