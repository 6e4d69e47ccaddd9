/*
 * Instantiates FolderLibrary for guns and supplies the two gun-specific pieces: a fresh record for
 * the add operation, and the editor's store, which runs through StoreEdited.
 */
#include "guns/gun_library.h"

#include "library/folder_library_impl.h"

#include <algorithm>

namespace mousecfg {

template class FolderLibrary<GunRecord>;

GunRecord NewGunRecord() {
    GunRecord gun{};
    gun.bullet_count = kGunBulletCount;
    for (GunBullet& bullet : gun.bullets) {
        bullet.delay_ms = kNewBulletDelayMs;
    }
    return gun;
}

Result<LibraryChange> StoreEditedGun(GunLibrary& library, std::size_t index, int bullet_count,
                                     std::span<const GunBullet, kGunBulletCount> bullets) {
    // The lambda edits the library's copy of the record. StoreEdited skips locked guns and saves
    // before taking the copy over.
    return library.StoreEdited(index, [&](GunRecord& gun) {
        // Clamped before narrowing to one byte: a count of 45 stores 30, and -1 stores 0.
        gun.bullet_count = static_cast<std::uint8_t>(std::clamp(bullet_count, 0, kGunBulletCount));
        std::copy(bullets.begin(), bullets.end(), std::begin(gun.bullets));
    });
}

} // namespace mousecfg
