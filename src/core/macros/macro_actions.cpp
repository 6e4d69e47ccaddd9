/*
 * Implements the macro page's edits on a fixed array of 40 action slots plus a count of valid
 * ones. InsertAction shifts entries down to open a slot and is reused by pointer-move insertion;
 * moves swap neighbours; deletion shifts entries up and clears the freed slot. The number-field
 * helpers take the leading number of the typed text and hold it to each field's bounds.
 */
#include "macros/macro_actions.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace mousecfg {
namespace {

std::int64_t Held(std::u16string_view text, std::int64_t low, std::int64_t high) {
    return std::clamp(LeadingNumber(text), low, high);
}

// std::to_string gives only ASCII digits and '-', so widening each byte to one UTF-16 unit keeps
// the text intact.
std::u16string NumberText(std::int64_t value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

} // namespace

MacroActions MacroActions::FromRecord(const MacroRecord& record) {
    MacroActions actions;
    // All 40 slots are copied whatever the count, so slots past the count keep the record's
    // contents.
    std::copy(std::begin(record.actions), std::end(record.actions), actions.entries.begin());
    actions.count = std::clamp<int>(record.action_count, 0, kMacroActionCount);
    return actions;
}

bool IsButtonCode(std::uint8_t code) {
    return code >= 240 && code <= 244;
}

bool InsertAction(MacroActions& actions, int& insert_position, const MacroAction& entry) {
    if (actions.count >= kMacroActionCount) {
        return false;
    }
    // -1 appends, and a position past the count is held to the count. Example: with count 3 and
    // insert_position 1, rows 1 and 2 shift to 2 and 3, the entry goes to row 1, and
    // insert_position moves on to 2, so the next insert lands after it and recorded order is kept.
    const int target =
        insert_position < 0 ? actions.count : std::min(insert_position, actions.count);
    auto begin = actions.entries.begin();
    std::move_backward(begin + target, begin + actions.count, begin + actions.count + 1);
    actions.entries[static_cast<std::size_t>(target)] = entry;
    ++actions.count;
    if (insert_position >= 0) {
        insert_position = target + 1;
    }
    return true;
}

std::optional<int> MoveActionUp(MacroActions& actions, int row) {
    if (!actions.HasRow(row) || row < 1) {
        return std::nullopt;
    }
    std::swap(actions.entries[static_cast<std::size_t>(row - 1)],
              actions.entries[static_cast<std::size_t>(row)]);
    return row - 1;
}

std::optional<int> MoveActionDown(MacroActions& actions, int row) {
    if (!actions.HasRow(row) || row >= actions.count - 1) {
        return std::nullopt;
    }
    std::swap(actions.entries[static_cast<std::size_t>(row)],
              actions.entries[static_cast<std::size_t>(row + 1)]);
    return row + 1;
}

std::optional<int> DeleteAction(MacroActions& actions, int row) {
    if (!actions.HasRow(row)) {
        return std::nullopt;
    }
    auto begin = actions.entries.begin();
    std::move(begin + row + 1, begin + actions.count, begin + row);
    --actions.count;
    // The vacated last slot is reset so nothing past the count keeps a stale action. Example:
    // deleting row 2 of 3 leaves count 2 and selects row 1.
    actions.entries[static_cast<std::size_t>(actions.count)] = MacroAction{};
    return actions.count == 0 ? -1 : std::min(row, actions.count - 1);
}

std::optional<int> InsertPointerMove(MacroActions& actions, int selected, std::int32_t x,
                                     std::int32_t y) {
    if (actions.count >= kPointerMoveRoom) {
        return std::nullopt;
    }
    MacroAction move{};
    move.code = 246;
    move.kind = static_cast<std::uint8_t>(ActionKind::kPointerMove);
    move.delay_ms = kPlaceholderDelayMs;
    move.x = std::clamp(x, -kCoordinateLimit, kCoordinateLimit);
    move.y = std::clamp(y, -kCoordinateLimit, kCoordinateLimit);
    int position = actions.HasRow(selected) ? selected + 1 : -1;
    // With fewer than kPointerMoveRoom actions there is room, so this insertion succeeds. When
    // inserting after a row, InsertAction has moved position one past the new row, hence position
    // - 1 is returned.
    InsertAction(actions, position, move);
    return position < 0 ? actions.count - 1 : position - 1;
}

bool SetActionCode(MacroActions& actions, int row, std::uint8_t code) {
    if (!actions.HasRow(row)) {
        return false;
    }
    MacroAction& entry = actions.entries[static_cast<std::size_t>(row)];
    const auto kind = static_cast<ActionKind>(entry.kind);
    // Pointer moves and any other kind keep their code, and writing the same code again reports no
    // change.
    if ((kind != ActionKind::kPress && kind != ActionKind::kRelease) || entry.code == code) {
        return false;
    }
    entry.code = code;
    return true;
}

std::uint16_t CorrectDelay(std::u16string_view text) {
    // For example "5" becomes 10 and "70000" becomes 65535.
    return static_cast<std::uint16_t>(Held(text, kMinTypedDelayMs, kMaxDelayMs));
}

std::uint16_t CorrectLoopCount(std::u16string_view text) {
    return static_cast<std::uint16_t>(Held(text, kMinLoopCount, kMaxLoopCount));
}

std::int32_t CorrectCoordinate(std::u16string_view text) {
    return static_cast<std::int32_t>(Held(text, -kCoordinateLimit, kCoordinateLimit));
}

FilteredText FilterCoordinateText(std::u16string_view text) {
    FilteredText filtered = FilterNumeric(text);
    const std::int64_t value = LeadingNumber(filtered.text);
    // Only an out-of-range value rewrites the text, for example "40000" becomes "32767"; otherwise
    // the filtered text stands as FilterNumeric left it.
    if (value > kCoordinateLimit || value < -kCoordinateLimit) {
        filtered.text =
            NumberText(std::clamp<std::int64_t>(value, -kCoordinateLimit, kCoordinateLimit));
        filtered.changed = true;
    }
    return filtered;
}

} // namespace mousecfg
