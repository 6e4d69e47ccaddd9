#pragma once
// The macro record: 856 bytes, the unit of macro.bin, .mbin and .mbins files.
// Folder records and macros share the layout.

#include "common/name_text.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace mousecfg {

inline constexpr int kMacroActionCount = 40;

// One macro action. The same 16 bytes are copied into a button entry's
// `macro_actions` and sent to the mouse.
struct MacroAction {
    std::uint8_t reserved_0;
    std::uint8_t code; // key code, mouse button 240..244, or 246 for a pointer move
    std::uint8_t kind; // 1 press, 2 release, 0 pointer move
    std::uint8_t reserved_3;
    std::uint16_t delay_ms; // pause after this action
    std::uint16_t reserved_6;
    std::int32_t x; // pointer moves only
    std::int32_t y; // pointer moves only
};

struct MacroRecord {
    char16_t folder_name[kNameUnits]; // folder of the macro; a folder record's own name
    char16_t macro_name[kNameUnits];  // empty in a folder record
    std::uint16_t loop_count;         // plays per trigger, 1..255
    std::uint8_t reserved_202[2];
    std::uint16_t action_count; // valid entries of `actions`, 0..40
    std::uint8_t reserved_206[2];
    std::int32_t locked;    // 1 = actions neither shown nor changed by the editor
    std::int32_t is_folder; // 1 = folder record
    MacroAction actions[kMacroActionCount];
};

// The layout is the file format: no padding anywhere (unique object
// representations proves it), every field where the files have it.
static_assert(std::endian::native == std::endian::little, "records are little-endian images");
static_assert(sizeof(MacroAction) == 16);
static_assert(offsetof(MacroAction, reserved_0) == 0);
static_assert(offsetof(MacroAction, code) == 1);
static_assert(offsetof(MacroAction, kind) == 2);
static_assert(offsetof(MacroAction, reserved_3) == 3);
static_assert(offsetof(MacroAction, delay_ms) == 4);
static_assert(offsetof(MacroAction, reserved_6) == 6);
static_assert(offsetof(MacroAction, x) == 8);
static_assert(offsetof(MacroAction, y) == 12);
static_assert(sizeof(MacroRecord) == 856);
static_assert(offsetof(MacroRecord, folder_name) == 0);
static_assert(offsetof(MacroRecord, macro_name) == 100);
static_assert(offsetof(MacroRecord, loop_count) == 200);
static_assert(offsetof(MacroRecord, reserved_202) == 202);
static_assert(offsetof(MacroRecord, action_count) == 204);
static_assert(offsetof(MacroRecord, reserved_206) == 206);
static_assert(offsetof(MacroRecord, locked) == 208);
static_assert(offsetof(MacroRecord, is_folder) == 212);
static_assert(offsetof(MacroRecord, actions) == 216);
static_assert(std::is_trivially_copyable_v<MacroRecord>);
static_assert(std::has_unique_object_representations_v<MacroRecord>);

} // namespace mousecfg
