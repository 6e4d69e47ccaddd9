#pragma once
// The macro page's working copy of a macro's actions and every edit the page
// makes to it: the insertion step shared by recording and pointer moves,
// reordering, deleting, single fields, and the corrections applied to what is
// typed into the page's number fields. Out-of-range input is corrected to the
// nearest bound, never refused.

#include "model/edit_filters.h"
#include "model/macro_record.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mousecfg {

// The `kind` byte of an action entry.
enum class ActionKind : std::uint8_t {
    kPointerMove = 0,
    kPress = 1,
    kRelease = 2,
};

inline constexpr std::uint16_t kMinTypedDelayMs = 10;    // the least pause a field accepts
inline constexpr std::uint16_t kMaxDelayMs = 65535;      // what a u16 pause holds
inline constexpr std::uint16_t kPlaceholderDelayMs = 10; // a new entry's pause
inline constexpr int kMinLoopCount = 1;
inline constexpr int kMaxLoopCount = 255;
inline constexpr std::int32_t kCoordinateLimit = 32767; // pointer moves: -32767..32767
// Insert move works only below this many actions, a lower limit than the 40
// that recording fills.
inline constexpr int kPointerMoveRoom = 36;

struct MacroActions {
    std::array<MacroAction, kMacroActionCount> entries{};
    int count = 0; // valid entries, 0..40

    // The record's 40 entries as they are, its count held to 0..40.
    static MacroActions FromRecord(const MacroRecord& record);
    std::span<const MacroAction> valid() const {
        return std::span<const MacroAction>(entries).first(static_cast<std::size_t>(count));
    }
    bool HasRow(int row) const { return row >= 0 && row < count; }
};

bool IsButtonCode(std::uint8_t code); // 240..244

// The insertion step: `entry` goes to `insert_position` (-1: after the last
// entry), later entries move down one place, and an insert position other
// than -1 moves on by one. With 40 entries nothing changes and the result is
// false.
bool InsertAction(MacroActions& actions, int& insert_position, const MacroAction& entry);

// Swaps the action at `row` with its neighbour; the row the action moved to,
// or nullopt when it cannot move that way.
std::optional<int> MoveActionUp(MacroActions& actions, int row);
std::optional<int> MoveActionDown(MacroActions& actions, int row);
// Removes the action; the row to select afterwards (the one now at its place,
// else the new last, -1 when none is left), or nullopt for no such row.
std::optional<int> DeleteAction(MacroActions& actions, int row);
// A pointer move to (x, y) with the placeholder pause, after row `selected`
// or at the end when it is -1. Only below kPointerMoveRoom actions; the new
// row, or nullopt.
std::optional<int> InsertPointerMove(MacroActions& actions, int selected, std::int32_t x,
                                     std::int32_t y);
// A captured key or button for a press or release entry (pointer moves keep
// their code); false when nothing changed.
bool SetActionCode(MacroActions& actions, int row, std::uint8_t code);

// -- Number fields ----------------------------------------------------------

std::uint16_t CorrectDelay(std::u16string_view text);     // 10..65535
std::uint16_t CorrectLoopCount(std::u16string_view text); // 1..255
std::int32_t CorrectCoordinate(std::u16string_view text); // -32767..32767

// While a coordinate is typed: only digits and '-' stay, and a number beyond
// the limits becomes "32767" or "-32767".
FilteredText FilterCoordinateText(std::u16string_view text);

} // namespace mousecfg
