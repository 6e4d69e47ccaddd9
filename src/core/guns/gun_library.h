#pragma once
// The gun library: recoil patterns and folder rows in one ordered list,
// stored in gun.bin and exchanged as .gbin (one gun) and .gbins (one folder)
// files. The shared folder rules are FolderLibrary's; this adds what is
// particular to guns.

#include "library/folder_library.h"
#include "library/library_walks.h"
#include "model/exchange_file.h"
#include "model/gun_record.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace mousecfg {

inline constexpr std::uint16_t kNewBulletDelayMs = 10;

// A new gun: 30 bullets, each without correction and 10 ms apart.
GunRecord NewGunRecord();

template <> struct RecordKind<GunRecord> {
    static constexpr LibraryKind<GunRecord> kKind{
        &GunRecord::gun_name,         &ButtonEntry::gun_index,        "gun",
        {"gbin", "gun record", true}, {"gbins", "gun record", false}, &NewGunRecord,
        &WithdrawOrRefreshGun,        &StoreFiles::SaveGuns};
};

extern template class FolderLibrary<GunRecord>;
using GunLibrary = FolderLibrary<GunRecord>;

// The gun page's save sequence: the bullet count (held to 0..30) and the
// editor's 30 bullets go into an open gun, which is saved and refreshed in
// every button that uses it. A locked gun is left as it is.
Result<LibraryChange> StoreEditedGun(GunLibrary& library, std::size_t index, int bullet_count,
                                     std::span<const GunBullet, kGunBulletCount> bullets);

} // namespace mousecfg
