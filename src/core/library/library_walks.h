#pragma once
// Keeping button entries in step with the macro and gun libraries. A button
// entry refers to a macro or gun by library index and holds its own copy of
// the data; after a library change these walks refresh the copies, or
// withdraw the assignment (the entry falls back to its slot's default action).

#include "model/gun_record.h"
#include "model/macro_record.h"
#include "model/profile_list.h"

#include <cstdint>

namespace mousecfg {

// For every entry of every profile whose `macro_index` equals `macro_index`:
// when withdrawing, or when the library has no record at that index, the
// entry's `action_id` returns to the slot default; otherwise the entry takes
// the macro's action count, actions, loop count and name (its folder and
// `macro_index` are left as they are). Returns true when an entry of the
// profile at `interest_index` matched (the caller redraws its button page).
// A negative index names no library record and touches no entry.
bool WithdrawOrRefreshMacro(ProfileList& profiles, const RecordList<MacroRecord>& library,
                            std::int32_t macro_index, std::int32_t interest_index,
                            bool withdrawing);

// The same walk over `gun_index`. Refreshing copies the bullet count, the loop
// byte, the bullets and the name; unlike the macro walk, a gun index with no
// record behind it leaves the entries untouched.
bool WithdrawOrRefreshGun(ProfileList& profiles, const RecordList<GunRecord>& library,
                          std::int32_t gun_index, std::int32_t interest_index, bool withdrawing);

} // namespace mousecfg
