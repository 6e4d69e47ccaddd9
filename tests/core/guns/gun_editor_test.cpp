// The gun page's editing rules: field corrections, the typing check, the
// arrows, the bullet count, and what the editor loads and stores.

#include "core/library/library_fixture.h"
#include "guns/gun_editor.h"
#include "guns/gun_pattern.h"

#include <cstring>
#include <gtest/gtest.h>

namespace mousecfg::testing {
namespace {

struct FieldCase {
    BulletField field;
    std::u16string_view text;
    int left;                  // value once the field is left
    std::optional<int> typing; // what the field shows instead while typing
};

// The table sets out three rules. X and Y are clamped to -127..127 both on leaving and while
// typing, with a typing correction only for text beyond that range. The delay is clamped to
// 10..1270 on leaving but is never corrected while typing. Text that does not read as a number
// leaves X and Y at 0 and the delay at 10, and a number after leading spaces is kept even when
// letters follow, so "  12ab" gives 12.
TEST(GunFieldRules, FieldsAreCorrectedToTheirRange) {
    const FieldCase cases[] = {
        {BulletField::kX, u"300", 127, 127},
        {BulletField::kX, u"128", 127, 127},
        {BulletField::kX, u"127", 127, std::nullopt},
        {BulletField::kX, u"-500", -127, -127},
        {BulletField::kY, u"-128", -127, -127},
        {BulletField::kY, u"-127", -127, std::nullopt},
        {BulletField::kY, u"42", 42, std::nullopt},
        {BulletField::kX, u"abc", 0, std::nullopt},
        {BulletField::kX, u"", 0, std::nullopt},
        {BulletField::kX, u"-", 0, std::nullopt},
        {BulletField::kY, u"  12ab", 12, std::nullopt},
        {BulletField::kY, u"99999999999999999999", 127, 127},
        {BulletField::kY, u"-99999999999999999999", -127, -127},
        {BulletField::kDelay, u"5", 10, std::nullopt},
        {BulletField::kDelay, u"2000", 1270, std::nullopt},
        {BulletField::kDelay, u"letters", 10, std::nullopt},
        {BulletField::kDelay, u"-40", 10, std::nullopt},
        {BulletField::kDelay, u"10", 10, std::nullopt},
        {BulletField::kDelay, u"1270", 1270, std::nullopt},
        {BulletField::kDelay, u"655360", 1270, std::nullopt},
    };
    // Each expectation is tagged with the UTF-8 form of the text, so a failing row can be told
    // apart in the test output.
    for (const FieldCase& c : cases) {
        const std::string text = Utf16ToUtf8(c.text);
        EXPECT_EQ(CorrectedFieldValue(c.field, c.text), c.left) << text;
        EXPECT_EQ(TypingCorrection(c.field, c.text), c.typing) << text;
    }
}

// Each row is an arrow press on the field's current text and the value the field takes after it.
TEST(GunFieldRules, ArrowsStepOneAndStayWithinWhatTheMouseTakes) {
    struct ArrowCase {
        BulletArrow arrow;
        std::u16string_view text;
        int value;
    };
    // The X arrows run against their names: Down adds one and Up takes one away. The Y arrows
    // follow theirs. Both axes stop at ±127. The delay arrows step within 1..1270, so they can go
    // below the 10 that leaving the delay field enforces, and unreadable text pressed down lands
    // on 1.
    const ArrowCase cases[] = {
        {BulletArrow::kXDown, u"0", 1},
        {BulletArrow::kXUp, u"0", -1},
        {BulletArrow::kYUp, u"0", 1},
        {BulletArrow::kYDown, u"0", -1},
        {BulletArrow::kXDown, u"127", 127},
        {BulletArrow::kXUp, u"-127", -127},
        {BulletArrow::kYUp, u"127", 127},
        {BulletArrow::kYDown, u"-127", -127},
        // A stored value beyond the range (an imported file) comes back into it.
        {BulletArrow::kYUp, u"500", 127},
        {BulletArrow::kDelayUp, u"10", 11},
        {BulletArrow::kDelayDown, u"10", 9},
        {BulletArrow::kDelayDown, u"2", 1},
        {BulletArrow::kDelayDown, u"1", 1},
        {BulletArrow::kDelayDown, u"x", 1},
        {BulletArrow::kDelayUp, u"1270", 1270},
        {BulletArrow::kXDown, u"abc", 1},
    };
    // The arrow is printed as its integer value, so a failing row is identified by arrow and text.
    for (const ArrowCase& c : cases) {
        EXPECT_EQ(ArrowValue(c.arrow, c.text), c.value)
            << static_cast<int>(c.arrow) << " on " << Utf16ToUtf8(c.text);
    }
}

// Combo item i gives i + 1 bullets, capped to 1..30. So -1 (no item chosen) gives 1, and 30, one
// past the last item, gives 30.
TEST(GunFieldRules, BulletCountItems) {
    EXPECT_EQ(BulletCountOfItem(0), 1);
    EXPECT_EQ(BulletCountOfItem(29), 30);
    EXPECT_EQ(BulletCountOfItem(30), 30);
    EXPECT_EQ(BulletCountOfItem(-1), 1);
}

// Each path point holds running sums: the first point is the origin at time 0, and every later
// point adds that bullet's x and y corrections to the previous position and its delay to the
// elapsed time.
TEST(GunPattern, ThePathAddsTheCorrectionsAndTheDelaysBulletByBullet) {
    std::array<GunBullet, kGunBulletCount> bullets{};
    bullets[0] = {2, 5, {0, 0}, 30};
    bullets[1] = {-3, 4, {0, 0}, 20};
    bullets[2] = {-127, 127, {0, 0}, 1270};
    bullets[3] = {9, 9, {0, 0}, 99}; // beyond the count
    // With a count of 3 the path holds the origin plus three points, and bullets[3] must not
    // contribute.
    const std::vector<PatternPoint> path = PatternPath(bullets, 3);
    ASSERT_EQ(path.size(), 4u);
    // Traced: (2, 5) at 30 ms; 2-3 = -1 and 5+4 = 9 at 30+20 = 50 ms; -1-127 = -128 and 9+127 =
    // 136 at 50+1270 = 1320 ms. The positions are not limited to ±127 once summed.
    const PatternPoint expected[] = {
        {0, 0, 0, 0, 0}, {1, 2, 5, 30, 30}, {2, -1, 9, 20, 50}, {3, -128, 136, 1270, 1320}};
    for (std::size_t i = 0; i < path.size(); ++i) {
        EXPECT_EQ(path[i].bullet, expected[i].bullet);
        EXPECT_EQ(path[i].x, expected[i].x);
        EXPECT_EQ(path[i].y, expected[i].y);
        EXPECT_EQ(path[i].delay_ms, expected[i].delay_ms);
        EXPECT_EQ(path[i].time_ms, expected[i].time_ms);
    }
    // A count of 0 still yields the origin, and a count of 200 is capped at the 30 bullets, giving
    // 31 points.
    EXPECT_EQ(PatternPath(bullets, 0).size(), 1u);
    EXPECT_EQ(PatternPath(bullets, 200).size(), 31u);
}

using GunEditorTest = LibraryFixture<GunRecord>;

// Records are 0 the folder, 1 ak, 2 the locked gun and 3 the gun with an oversized count.
TEST_F(GunEditorTest, LoadsAnOpenGunAndClearsForNoneAFolderOrALockedGun) {
    GunRecord ak = Marked(Item(u"Rifles", u"ak"), 7);
    ak.bullet_count = 12;
    GunRecord locked = Marked(Item(u"Rifles", u"secret"), 9);
    locked.locked = 1;
    GunRecord overfull = Item(u"Rifles", u"overfull");
    overfull.bullet_count = 200;
    Seed({Folder(u"Rifles"), ak, locked, overfull});

    GunEditor editor;
    editor.Load(records_, 1);
    // An unlocked gun opens, and its bullet count and raw bullets are taken over into the editor.
    EXPECT_TRUE(editor.Open());
    EXPECT_EQ(editor.Gun(), 1u);
    EXPECT_EQ(editor.BulletCount(), 12);
    // The working copy is compared byte for byte with the stored bullet array.
    EXPECT_EQ(std::memcmp(editor.WorkingCopy().data(), ak.bullets, sizeof ak.bullets), 0);

    // The locked gun stays selected, so Gun() reports it, but it is not open and shows no bullets.
    editor.Load(records_, 2);
    EXPECT_EQ(editor.Gun(), 2u);
    EXPECT_FALSE(editor.Open());
    EXPECT_EQ(editor.BulletCount(), 0);
    // The locked gun's bullets never reach the working copy.
    EXPECT_EQ(std::memcmp(editor.WorkingCopy().data(), ak.bullets, sizeof ak.bullets), 0);

    // A stored count of 200 is shown capped at 30.
    editor.Load(records_, 3);
    EXPECT_EQ(editor.BulletCount(), 30);

    // The three ways of having no gun: nothing selected, index 0 (the folder record), and 4 (one
    // past the four seeded records).
    for (std::optional<std::size_t> none :
         {std::optional<std::size_t>{}, std::optional<std::size_t>{0},
          std::optional<std::size_t>{4}}) {
        editor.Load(records_, none);
        EXPECT_FALSE(editor.Gun());
        EXPECT_FALSE(editor.Open());
        EXPECT_EQ(editor.BulletCount(), 0);
    }
}

// Records are 0 the folder and 1 ak; button 16 of profile 1 uses ak.
TEST_F(GunEditorTest, EditsOfAnOpenGunAreStoredAndReachItsButtons) {
    Seed({Folder(u"Rifles"), Item(u"Rifles", u"ak")});
    profiles_[1].buttons[16].gun_index = 1; // the current profile
    GunEditor editor;
    editor.Load(records_, 1);

    // LeaveField and PressArrow return the corrected value and put it into the working copy at the
    // given bullet.
    EXPECT_EQ(editor.LeaveField(0, BulletField::kX, u"300"), 127);
    EXPECT_EQ(editor.LeaveField(0, BulletField::kDelay, u"5"), 10);
    EXPECT_EQ(editor.PressArrow(1, BulletArrow::kYDown, u"0"), -1);
    EXPECT_EQ(editor.PressArrow(29, BulletArrow::kDelayUp, u"1269"), 1270);
    // The argument is a combo item, so item 2 stores a count of 3.
    editor.ChooseBulletCount(2);
    auto change = editor.Store(library_);
    ASSERT_TRUE(change.ok()) << change.error();
    // Because a button of the current profile uses the gun, the change reports that profile as
    // touched.
    EXPECT_TRUE(change->changed);
    EXPECT_TRUE(change->current_profile_touched);

    const GunRecord stored = StoredRecords()[1];
    EXPECT_EQ(stored.bullet_count, 3);
    EXPECT_EQ(stored.bullets[0].x, 127);
    EXPECT_EQ(stored.bullets[0].delay_ms, 10);
    EXPECT_EQ(stored.bullets[1].y, -1);
    EXPECT_EQ(stored.bullets[29].delay_ms, 1270);
    const ButtonEntry& entry = profiles_[1].buttons[16];
    // The button's event count follows the new bullet count, and its gun steps receive a byte copy
    // of the stored bullets.
    EXPECT_EQ(entry.event_count, 3);
    EXPECT_EQ(std::memcmp(entry.gun_steps, stored.bullets, sizeof entry.gun_steps), 0);

    // Leaving a field with the value it had writes nothing.
    std::filesystem::remove(StorePath());
    // Bullet 0's X already holds 127 from the first edit, so this leaves the working copy as it
    // is.
    editor.LeaveField(0, BulletField::kX, u"127");
    auto same = editor.Store(library_);
    ASSERT_TRUE(same.ok());
    EXPECT_FALSE(same->changed);
    EXPECT_FALSE(std::filesystem::exists(StorePath()));
}

// Edits to a locked gun, or with no gun loaded, must leave both the store file and the button
// using the gun byte-identical.
TEST_F(GunEditorTest, ALockedGunOrNoGunWritesNothing) {
    GunRecord locked = Marked(Item(u"Rifles", u"secret"), 9);
    locked.locked = 1;
    Seed({Folder(u"Rifles"), locked});
    profiles_[1].buttons[3].gun_index = 1;
    // The file bytes and button entry are snapshotted for comparison after both rounds.
    const auto before = FileBytes(StorePath());
    const ButtonEntry entry_before = profiles_[1].buttons[3];

    GunEditor editor;
    // Index 1 is the locked gun; the empty index means no gun.
    for (std::optional<std::size_t> index :
         {std::optional<std::size_t>{1}, std::optional<std::size_t>{}}) {
        editor.Load(records_, index);
        editor.LeaveField(0, BulletField::kX, u"55");
        editor.PressArrow(0, BulletArrow::kYUp, u"3");
        editor.ChooseBulletCount(4);
        // Each call still succeeds, but reports no change.
        auto change = editor.Store(library_);
        ASSERT_TRUE(change.ok());
        EXPECT_FALSE(change->changed);
    }
    EXPECT_EQ(FileBytes(StorePath()), before);
    EXPECT_EQ(std::memcmp(&profiles_[1].buttons[3], &entry_before, sizeof entry_before), 0);
}

} // namespace
} // namespace mousecfg::testing
