#pragma once
// The gun (recoil pattern) record: 576 bytes, the unit of gun.bin, .gbin and
// .gbins files. Folder rows and gun rows share the layout.

#include "common/name_text.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace mousecfg {

inline constexpr int kGunBulletCount = 30;

// One bullet: the pointer correction the mouse applies and the pause after it.
// The same 12 bytes are copied into a button entry's `gun_steps`.
struct GunBullet {
    std::int32_t x; // horizontal correction, -127..127 from the editor
    std::int32_t y; // vertical correction, -127..127 from the editor
    std::uint8_t reserved_8[2];
    std::uint16_t delay_ms; // pause after this bullet
};

struct GunRecord {
    char16_t folder_name[kNameUnits]; // folder of the row; a folder row's own name
    char16_t gun_name[kNameUnits];    // zero in folder rows
    std::uint8_t bullet_count;        // bullets in use, 1..30; 0 in folder rows
    std::uint8_t reserved_201;
    std::uint8_t gun_loop_byte; // carried as read; copied into an entry's `loop_count`
    std::uint8_t reserved_203;
    std::int32_t locked;    // 1 = protected pattern: bullets never shown or edited
    std::int32_t is_folder; // 1 = folder row, 0 = gun row
    std::uint8_t reserved_212[4];
    GunBullet bullets[kGunBulletCount];
};

// The layout is the file format: no padding anywhere (unique object
// representations proves it), every field where the files have it.
static_assert(std::endian::native == std::endian::little, "records are little-endian images");
static_assert(sizeof(GunBullet) == 12);
static_assert(offsetof(GunBullet, x) == 0);
static_assert(offsetof(GunBullet, y) == 4);
static_assert(offsetof(GunBullet, reserved_8) == 8);
static_assert(offsetof(GunBullet, delay_ms) == 10);
static_assert(sizeof(GunRecord) == 576);
static_assert(offsetof(GunRecord, folder_name) == 0);
static_assert(offsetof(GunRecord, gun_name) == 100);
static_assert(offsetof(GunRecord, bullet_count) == 200);
static_assert(offsetof(GunRecord, reserved_201) == 201);
static_assert(offsetof(GunRecord, gun_loop_byte) == 202);
static_assert(offsetof(GunRecord, reserved_203) == 203);
static_assert(offsetof(GunRecord, locked) == 204);
static_assert(offsetof(GunRecord, is_folder) == 208);
static_assert(offsetof(GunRecord, reserved_212) == 212);
static_assert(offsetof(GunRecord, bullets) == 216);
static_assert(std::is_trivially_copyable_v<GunRecord>);
static_assert(std::has_unique_object_representations_v<GunRecord>);

} // namespace mousecfg
