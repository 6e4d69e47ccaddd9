#pragma once
// The profile list: the ordered profile records (the order of profile.bin and
// of the profile combo box). The current profile is the element at
// `current_profile_index`.

#include "model/profile_record.h"
#include "model/record_list.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace mousecfg {

using ProfileList = RecordList<ProfileRecord>;

// True when a profile of the list has this name, ignoring case.
bool ProfileNameExists(const ProfileList& profiles, std::u16string_view name);

// Appends the profile made when there is none: a default record for
// `sensor_id` named `profile_text` followed by the new profile count ("%s%d"),
// made unique with the chained "_N" rule. `profile_text` is the language text
// of "profile_text", resolved by the caller. Returns the new record's index.
// Saving profile.bin is the caller's part.
std::size_t AppendFirstProfile(ProfileList& profiles, std::int32_t sensor_id,
                               std::u16string_view profile_text);

// `index` when it names an element of the list (of `count` profiles),
// otherwise 0.
std::int32_t ValidProfileIndex(const ProfileList& profiles, std::int32_t index);
std::int32_t ValidProfileIndex(std::size_t count, std::int32_t index);

} // namespace mousecfg
