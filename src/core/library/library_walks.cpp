/*
 * Walks every button entry of every profile for one that points at a given macro or gun library
 * index, then either rewrites that entry's copy of the record or resets it to its slot's default
 * action. RecordAt turns an index into a record pointer or null. ForEachAssigned does the matching
 * and reports whether the profile of interest was hit. The two public walks supply the per-entry
 * update as a lambda.
 */
#include "library/library_walks.h"

#include "model/profile_defaults.h"

#include <algorithm>
#include <iterator>

namespace mousecfg {
namespace {

// Returns null for any index outside the library, negative ones included, so callers test a
// pointer rather than bounds.
template <class Record>
const Record* RecordAt(const RecordList<Record>& library, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= library.size()) {
        return nullptr;
    }
    return &library[static_cast<std::size_t>(index)];
}

// Calls `update(entry, slot)` for every entry whose index field (chosen by
// `member`) equals `index`; reports whether the profile at `interest_index`
// had one. Profiles without such an entry are only read.
template <class Update>
bool ForEachAssigned(ProfileList& profiles, std::int32_t ButtonEntry::*member, std::int32_t index,
                     std::int32_t interest_index, Update update) {
    if (index < 0) {
        return false; // -1 is every unassigned entry: withdrawing it would reset them all
    }
    bool touched_interest = false;
    for (std::size_t p = 0; p < profiles.size(); ++p) {
        // Matches are read through a const view of the list; only matched entries are written,
        // through `profiles`.
        const ProfileList& look = profiles;
        for (int slot = 0; slot < kButtonCount; ++slot) {
            if (look[p].buttons[slot].*member != index) {
                continue;
            }
            // The slot number goes along so that a withdrawn entry can take that slot's own
            // default action.
            update(profiles[p].buttons[slot], slot);
            // A negative `interest_index` never equals a position, so with -1 the walk still
            // updates entries but returns false.
            if (static_cast<std::int64_t>(p) == interest_index) {
                touched_interest = true;
            }
        }
    }
    return touched_interest;
}

// Copies the whole fixed array, all kNameUnits units, not just up to a terminator.
void CopyName(char16_t (&to)[kNameUnits], const char16_t (&from)[kNameUnits]) {
    std::copy(std::begin(from), std::end(from), std::begin(to));
}

} // namespace

bool WithdrawOrRefreshMacro(ProfileList& profiles, const RecordList<MacroRecord>& library,
                            std::int32_t macro_index, std::int32_t interest_index,
                            bool withdrawing) {
    // When withdrawing, the record is never looked up, so a null pointer in the lambda means reset
    // both for withdrawal and for an index past the library's end.
    const MacroRecord* macro = withdrawing ? nullptr : RecordAt(library, macro_index);
    return ForEachAssigned(profiles, &ButtonEntry::macro_index, macro_index, interest_index,
                           [&](ButtonEntry& entry, int slot) {
                               if (macro == nullptr) {
                                   entry.action_id = DefaultActionId(slot);
                                   return;
                               }
                               entry.event_count = macro->action_count;
                               std::copy(std::begin(macro->actions), std::end(macro->actions),
                                         std::begin(entry.macro_actions));
                               entry.loop_count = macro->loop_count;
                               CopyName(entry.assigned_name, macro->macro_name);
                           });
}

bool WithdrawOrRefreshGun(ProfileList& profiles, const RecordList<GunRecord>& library,
                          std::int32_t gun_index, std::int32_t interest_index, bool withdrawing) {
    // The record is looked up even when withdrawing; withdrawal is tested first in the lambda, so
    // a missing record matters only when refreshing.
    const GunRecord* gun = RecordAt(library, gun_index);
    return ForEachAssigned(profiles, &ButtonEntry::gun_index, gun_index, interest_index,
                           [&](ButtonEntry& entry, int slot) {
                               if (withdrawing) {
                                   entry.action_id = DefaultActionId(slot);
                                   return;
                               }
                               if (gun == nullptr) {
                                   return;
                               }
                               entry.event_count = gun->bullet_count;
                               entry.loop_count = gun->gun_loop_byte;
                               std::copy(std::begin(gun->bullets), std::end(gun->bullets),
                                         std::begin(entry.gun_steps));
                               CopyName(entry.assigned_name, gun->gun_name);
                           });
}

} // namespace mousecfg
