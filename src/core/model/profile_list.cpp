/*
 * Looks up profile names, creates the first default profile, and clamps stored profile indices for
 * a list of profile records.
 */
#include "model/profile_list.h"

#include "common/name_text.h"
#include "common/unique_name.h"
#include "model/profile_defaults.h"

#include <algorithm>
#include <string>

namespace mousecfg {

bool ProfileNameExists(const ProfileList& profiles, std::u16string_view name) {
    return std::any_of(profiles.begin(), profiles.end(), [&](const ProfileRecord& profile) {
        return EqualIgnoringCase(ReadName(profile.profile_name), name);
    });
}

std::size_t AppendFirstProfile(ProfileList& profiles, std::int32_t sensor_id,
                               std::u16string_view profile_text) {
    // The number is the count the list will have after the append: an empty list with "Profile"
    // gives "Profile1".
    const std::u16string numbered =
        std::u16string(profile_text) + Utf8ToUtf16(std::to_string(profiles.size() + 1));
    const std::u16string name = UniqueNameChained(numbered, [&](std::u16string_view candidate) {
        return ProfileNameExists(profiles, candidate);
    });
    ProfileRecord& record = profiles.emplace_back(MakeDefaultRecord(sensor_id));
    WriteName(record.profile_name, name);
    return profiles.size() - 1;
}

std::int32_t ValidProfileIndex(const ProfileList& profiles, std::int32_t index) {
    return ValidProfileIndex(profiles.size(), index);
}

std::int32_t ValidProfileIndex(std::size_t count, std::int32_t index) {
    // Any index outside 0..count-1 falls back to 0, for example -1 or 5 with three profiles. The
    // sign is checked before the unsigned cast, so a negative index cannot wrap.
    return index >= 0 && static_cast<std::size_t>(index) < count ? index : 0;
}

} // namespace mousecfg
