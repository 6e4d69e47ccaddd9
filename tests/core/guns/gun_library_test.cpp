// What is particular to the gun library: a new gun's bullets, the gun page's
// save sequence, and the refresh of the buttons that use a gun.

#include "core/library/library_fixture.h"

#include <gtest/gtest.h>

namespace mousecfg::testing {
namespace {

using GunLibraryTest = LibraryFixture<GunRecord>;

// Adding a folder and then a gun writes two records to the store, the folder first.
TEST_F(GunLibraryTest, ANewGunHas30Bullets10MsApart) {
    ASSERT_TRUE(library_.AddFolder(u"Rifles").ok());
    ASSERT_TRUE(library_.AddItem(u"Rifles", u"ak").ok());
    EXPECT_EQ(std::filesystem::file_size(StorePath()), 2 * 576u);
    const GunRecord gun = StoredRecords()[1];
    EXPECT_EQ(gun.bullet_count, 30);
    EXPECT_EQ(gun.gun_loop_byte, 0);
    EXPECT_EQ(gun.locked, 0);
    EXPECT_EQ(gun.is_folder, 0);
    // A new gun has all 30 bullets at zero correction and 10 ms delay, matching the delay field's
    // lower limit.
    for (const GunBullet& bullet : gun.bullets) {
        EXPECT_EQ(bullet.x, 0);
        EXPECT_EQ(bullet.y, 0);
        EXPECT_EQ(bullet.delay_ms, 10);
    }
    const GunRecord folder = StoredRecords()[0];
    // The folder record carries no bullets.
    EXPECT_EQ(folder.bullet_count, 0);
    EXPECT_EQ(folder.is_folder, 1);
}

// Records are 0 the folder, 1 ak with a loop byte of 3, and 2 a locked gun; buttons in profiles 0
// and 2 use them.
TEST_F(GunLibraryTest, TheSaveSequenceStoresAnOpenGunAndRefreshesItsButtons) {
    GunRecord ak = Item(u"Rifles", u"ak");
    ak.gun_loop_byte = 3;
    GunRecord locked = Marked(Item(u"Rifles", u"secret"), 0x55);
    locked.locked = 1;
    Seed({Folder(u"Rifles"), ak, locked});
    profiles_[0].buttons[16].gun_index = 1; // not the current profile
    // The locked gun's button starts with an event count of 0, which the final check relies on.
    profiles_[2].buttons[1].gun_index = 2;

    std::array<GunBullet, kGunBulletCount> bullets{};
    bullets[0] = {-127, 127, {0, 0}, 1270};
    bullets[29] = {1, -1, {0, 0}, 1};
    // StoreEditedGun is given the gun index, the bullet count and the full bullet array.
    auto change = StoreEditedGun(library_, 1, 2, bullets);
    ASSERT_TRUE(change.ok()) << change.error();
    EXPECT_FALSE(change->current_profile_touched);
    // The only button using ak lies outside the current profile, so that profile is untouched, but
    // the profiles now differ from disk.
    EXPECT_TRUE(change->profiles_unsaved);
    const GunRecord stored = StoredRecords()[1];
    EXPECT_EQ(stored.bullet_count, 2);
    EXPECT_EQ(std::memcmp(stored.bullets, bullets.data(), sizeof stored.bullets), 0);
    const ButtonEntry& entry = profiles_[0].buttons[16];
    EXPECT_EQ(entry.event_count, 2);
    // Refreshing a button copies the bullet count into its event count, the gun's loop byte into
    // its loop count, the bullets into its gun steps, and the gun's name.
    EXPECT_EQ(entry.loop_count, 3);
    EXPECT_EQ(std::memcmp(entry.gun_steps, bullets.data(), sizeof entry.gun_steps), 0);
    EXPECT_EQ(ReadName(entry.assigned_name), u"ak");

    // Storing into the locked gun succeeds but changes nothing: its record stays byte-identical
    // and its button keeps an event count of 0.
    auto skipped = StoreEditedGun(library_, 2, 30, bullets);
    ASSERT_TRUE(skipped.ok());
    EXPECT_FALSE(skipped->changed);
    EXPECT_EQ(std::memcmp(&StoredRecords()[2], &locked, sizeof locked), 0);
    EXPECT_EQ(profiles_[2].buttons[1].event_count, 0);
}

} // namespace
} // namespace mousecfg::testing
