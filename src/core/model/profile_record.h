#pragma once
// The profile record: 59088 bytes, one profile as it lies in profile.bin and
// in exported .pbin files. Records are read and written as raw images, so the
// struct layout below IS the file format.
//
// The fields are laid out so that every one sits at its natural alignment;
// the struct therefore needs no packing attribute (which would forbid taking
// references to fields), and the asserts below prove there is no padding.

#include "common/name_text.h"
#include "model/gun_record.h"
#include "model/macro_record.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace mousecfg {

inline constexpr int kButtonCount = 32;
inline constexpr int kButtonsPerLayer = 16; // entries 0..15 office, 16..31 game
inline constexpr int kDpiStageCount = 8;
inline constexpr int kCycleColorCount = 8;

// One button of one layer: its action plus full copies of an assigned macro or
// gun, so the device download never needs the libraries.
struct ButtonEntry {
    char16_t assigned_folder[kNameUnits]; // folder of the assigned macro or gun
    char16_t assigned_name[kNameUnits];   // name of the assigned macro or gun
    std::uint8_t button_index;            // k, 0..31
    std::uint8_t action_id;               // action catalogue id
    std::uint8_t reserved_202;            // not interpreted; defaults 1..8 on entries 20..26
    std::uint8_t reserved_203;
    std::int32_t gun_index;   // gun library index, -1 none
    std::int32_t macro_index; // macro library index, -1 none
    std::int32_t macro_mode;  // repeat mode 0..2 from the selection dialogs
    std::uint8_t reserved_216[4];
    std::uint8_t shortcut_modifiers; // bit 0 Ctrl, 1 Shift, 2 Alt, 3 Windows key
    std::uint8_t shortcut_key;       // key code of a shortcut
    std::uint8_t reserved_222[4];
    std::uint16_t event_count; // macro action count or gun bullet count
    std::int32_t loop_count;   // macro loop count or the gun's loop byte
    std::uint8_t reserved_232[520];
    GunBullet gun_steps[kGunBulletCount];         // copy of gun record bytes 216..575
    std::uint32_t assign_color;                   // 0x00BBGGRR; bytes 0..2 go to the device
    MacroAction macro_actions[kMacroActionCount]; // copy of macro record bytes 216..855
    std::int32_t fire_click_times;
    std::int32_t fire_click_delay;
    std::uint8_t reserved_1764[72];
};

struct ProfileRecord {
    char16_t profile_name[kNameUnits];
    std::int32_t pointer_speed;      // pointer-speed slider position
    std::int32_t scroll_lines;       // wheel-scroll-lines slider position
    std::int32_t double_click_speed; // double-click-speed slider position
    std::int32_t enhance_pointer;    // 1 = pointer precision enhancement on
    std::int32_t scroll_one_page;    // 1 = one page per wheel notch
    std::int32_t reserved_120;
    std::int32_t reserved_124;
    std::int32_t report_rate_index;           // 0..3
    std::int32_t dpi_stage_index;             // active stage 0..7
    std::int32_t dpi_value[kDpiStageCount];   // stage values in the sensor's step units
    std::int32_t dpi_value_y[kDpiStageCount]; // built like dpi_value, never interpreted
    std::uint8_t dpi_stage_enable[kDpiStageCount];
    std::uint32_t dpi_color[kDpiStageCount]; // 0x00BBGGRR
    std::int32_t light_mode;                 // effect 0..11
    std::int32_t light_brightness;
    std::int32_t light_speed;
    std::int32_t color_mode; // 0..1
    std::int32_t light_length;
    std::uint32_t light_color; // 0x00BBGGRR
    std::uint8_t cycle_color_enable[kCycleColorCount];
    std::uint32_t cycle_color[kCycleColorCount]; // 0x00BBGGRR
    std::int32_t lift_off_distance;
    std::int32_t lift_off_enable;
    std::uint8_t key_response_ms; // debounce time
    std::uint8_t dpi_stage_count; // stages in use, 1..8
    std::uint8_t reserved_314[18];
    std::int32_t button_mode; // 0 office layer, 1 game layer
    ButtonEntry buttons[kButtonCount];
};

static_assert(std::endian::native == std::endian::little, "records are little-endian images");

static_assert(sizeof(ButtonEntry) == 1836);
static_assert(offsetof(ButtonEntry, assigned_folder) == 0);
static_assert(offsetof(ButtonEntry, assigned_name) == 100);
static_assert(offsetof(ButtonEntry, button_index) == 200);
static_assert(offsetof(ButtonEntry, action_id) == 201);
static_assert(offsetof(ButtonEntry, reserved_202) == 202);
static_assert(offsetof(ButtonEntry, reserved_203) == 203);
static_assert(offsetof(ButtonEntry, gun_index) == 204);
static_assert(offsetof(ButtonEntry, macro_index) == 208);
static_assert(offsetof(ButtonEntry, macro_mode) == 212);
static_assert(offsetof(ButtonEntry, reserved_216) == 216);
static_assert(offsetof(ButtonEntry, shortcut_modifiers) == 220);
static_assert(offsetof(ButtonEntry, shortcut_key) == 221);
static_assert(offsetof(ButtonEntry, reserved_222) == 222);
static_assert(offsetof(ButtonEntry, event_count) == 226);
static_assert(offsetof(ButtonEntry, loop_count) == 228);
static_assert(offsetof(ButtonEntry, reserved_232) == 232);
static_assert(offsetof(ButtonEntry, gun_steps) == 752);
static_assert(offsetof(ButtonEntry, assign_color) == 1112);
static_assert(offsetof(ButtonEntry, macro_actions) == 1116);
static_assert(offsetof(ButtonEntry, fire_click_times) == 1756);
static_assert(offsetof(ButtonEntry, fire_click_delay) == 1760);
static_assert(offsetof(ButtonEntry, reserved_1764) == 1764);
static_assert(sizeof(ButtonEntry::gun_steps) == 360);
static_assert(sizeof(ButtonEntry::macro_actions) == 640);

static_assert(sizeof(ProfileRecord) == 59088);
static_assert(offsetof(ProfileRecord, profile_name) == 0);
static_assert(offsetof(ProfileRecord, pointer_speed) == 100);
static_assert(offsetof(ProfileRecord, scroll_lines) == 104);
static_assert(offsetof(ProfileRecord, double_click_speed) == 108);
static_assert(offsetof(ProfileRecord, enhance_pointer) == 112);
static_assert(offsetof(ProfileRecord, scroll_one_page) == 116);
static_assert(offsetof(ProfileRecord, reserved_120) == 120);
static_assert(offsetof(ProfileRecord, reserved_124) == 124);
static_assert(offsetof(ProfileRecord, report_rate_index) == 128);
static_assert(offsetof(ProfileRecord, dpi_stage_index) == 132);
static_assert(offsetof(ProfileRecord, dpi_value) == 136);
static_assert(offsetof(ProfileRecord, dpi_value_y) == 168);
static_assert(offsetof(ProfileRecord, dpi_stage_enable) == 200);
static_assert(offsetof(ProfileRecord, dpi_color) == 208);
static_assert(offsetof(ProfileRecord, light_mode) == 240);
static_assert(offsetof(ProfileRecord, light_brightness) == 244);
static_assert(offsetof(ProfileRecord, light_speed) == 248);
static_assert(offsetof(ProfileRecord, color_mode) == 252);
static_assert(offsetof(ProfileRecord, light_length) == 256);
static_assert(offsetof(ProfileRecord, light_color) == 260);
static_assert(offsetof(ProfileRecord, cycle_color_enable) == 264);
static_assert(offsetof(ProfileRecord, cycle_color) == 272);
static_assert(offsetof(ProfileRecord, lift_off_distance) == 304);
static_assert(offsetof(ProfileRecord, lift_off_enable) == 308);
static_assert(offsetof(ProfileRecord, key_response_ms) == 312);
static_assert(offsetof(ProfileRecord, dpi_stage_count) == 313);
static_assert(offsetof(ProfileRecord, reserved_314) == 314);
static_assert(offsetof(ProfileRecord, button_mode) == 332);
static_assert(offsetof(ProfileRecord, buttons) == 336);
static_assert(std::is_trivially_copyable_v<ProfileRecord>);
static_assert(std::has_unique_object_representations_v<ProfileRecord>);

} // namespace mousecfg
