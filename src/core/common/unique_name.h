#pragma once
// Making a name unique among existing ones by appending "_N". Candidates are
// held to the 49 units a name field has: when a suffix does not fit, the name
// in front of it is shortened, so a suffix is never cut off.

#include <functional>
#include <string>
#include <string_view>

namespace mousecfg {

// Tells whether a name is taken (callers compare ignoring case).
using NameTaken = std::function<bool(std::u16string_view)>;

// `base` if free, else the first free "base_1", "base_2", ... (each formed from
// the unchanged base: never "base_1_1"). Used for macros and guns.
std::u16string UniqueNameNumbered(std::u16string_view base, const NameTaken& taken);

// `base` if free, else each candidate gets the next counter appended to the
// previous candidate: "base_1", "base_1_2", "base_1_2_3", ... Used for profiles.
std::u16string UniqueNameChained(std::u16string_view base, const NameTaken& taken);

} // namespace mousecfg
