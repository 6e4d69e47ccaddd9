/*
 * Turns the text typed or stepped in the gun page's bullet fields into held values, and keeps a
 * working copy of one gun's bullets until it is stored. The free functions read the leading number
 * of a field's text, clamp it to that field's range and write it into a GunBullet. GunEditor::Load
 * takes a copy of an unlocked gun, LeaveField and PressArrow change one row of that copy, and
 * Store passes the copy to StoreEditedGun only when it differs from the stored record. Load must
 * come first: before it, or after loading a locked gun, Store writes nothing.
 */
#include "guns/gun_editor.h"

#include "model/edit_filters.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace mousecfg {
namespace {

struct FieldRange {
    int min;
    int max;
};

// x and y use this one range whether typed or stepped. Only the delay's lower bound depends on how
// it was entered: 10 when typed, 1 when stepped.
constexpr FieldRange kOffsetRange{kBulletOffsetMin, kBulletOffsetMax};

FieldRange TypedRange(BulletField field) {
    return field == BulletField::kDelay ? FieldRange{kBulletDelayMin, kBulletDelayMax}
                                        : kOffsetRange;
}

FieldRange ArrowRange(BulletField field) {
    return field == BulletField::kDelay ? FieldRange{kArrowDelayMin, kBulletDelayMax}
                                        : kOffsetRange;
}

// The clamp is done in long long so a huge typed number is held rather than wrapped when narrowed.
// For example, 99999999999 in an x field becomes 127.
int Held(long long value, FieldRange range) {
    return static_cast<int>(std::clamp<long long>(value, range.min, range.max));
}

struct ArrowRule {
    BulletArrow arrow;
    BulletField field;
    int step;
};

// Each of the six BulletArrow values appears exactly once, so RuleOf's search always finds a rule.
// A y "up" adds one while an x "up" subtracts one.
constexpr std::array<ArrowRule, 6> kArrowRules = {{
    {BulletArrow::kXUp, BulletField::kX, -1},
    {BulletArrow::kXDown, BulletField::kX, +1},
    {BulletArrow::kYUp, BulletField::kY, +1},
    {BulletArrow::kYDown, BulletField::kY, -1},
    {BulletArrow::kDelayUp, BulletField::kDelay, +1},
    {BulletArrow::kDelayDown, BulletField::kDelay, -1},
}};

const ArrowRule& RuleOf(BulletArrow arrow) {
    return *std::find_if(kArrowRules.begin(), kArrowRules.end(),
                         [arrow](const ArrowRule& rule) { return rule.arrow == arrow; });
}

// Out-of-range rows go to the nearest row: -3 reads row 0, and 40 reads row 29.
int RowIndex(int row) {
    return std::clamp(row, 0, kGunBulletCount - 1);
}

} // namespace

BulletField FieldOf(BulletArrow arrow) {
    return RuleOf(arrow).field;
}

int CorrectedFieldValue(BulletField field, std::u16string_view text) {
    return Held(LeadingNumber(text), TypedRange(field));
}

std::optional<int> TypingCorrection(BulletField field, std::u16string_view text) {
    if (field == BulletField::kDelay)
        return std::nullopt;
    // Example: "-200" reads as -200 and is held to -127, which differs, so -127 is returned for
    // the field to show. "50" is left alone (nullopt).
    const std::int64_t value = LeadingNumber(text);
    const int held = Held(value, kOffsetRange);
    return held == value ? std::nullopt : std::optional<int>(held);
}

int ArrowValue(BulletArrow arrow, std::u16string_view text) {
    const ArrowRule& rule = RuleOf(arrow);
    // The step is added before clamping. Examples: "1270" with kDelayUp gives 1271, held to 1270;
    // "1" with kDelayDown gives 0, held to 1; "127" with kXDown gives 128, held to 127.
    return Held(LeadingNumber(text) + rule.step, ArrowRange(rule.field));
}

int BulletValue(const GunBullet& bullet, BulletField field) {
    switch (field) {
    case BulletField::kX:
        return bullet.x;
    case BulletField::kY:
        return bullet.y;
    case BulletField::kDelay:
        break;
    }
    // Reached for kDelay and for any value outside the three enumerators.
    return bullet.delay_ms;
}

void SetBulletValue(GunBullet& bullet, BulletField field, int value) {
    switch (field) {
    case BulletField::kX:
        bullet.x = value;
        return;
    case BulletField::kY:
        bullet.y = value;
        return;
    case BulletField::kDelay:
        // The clamp keeps the narrowing to uint16 from wrapping: -5 stores 0 and 70000 stores
        // 65535.
        bullet.delay_ms = static_cast<std::uint16_t>(std::clamp(value, 0, 0xFFFF));
        return;
    }
}

int BulletCountOfItem(int item) {
    // Selector item 0 gives 1 bullet, item 29 gives 30; a negative item gives 1.
    return std::clamp(item + 1, 1, kGunBulletCount);
}

void GunEditor::Load(const RecordList<GunRecord>& records, std::optional<std::size_t> index) {
    // Cleared first, so any early return leaves an editor that Store treats as having nothing to
    // write.
    gun_.reset();
    open_ = false;
    bullet_count_ = 0;
    if (!index || *index >= records.size() || records[*index].is_folder != 0)
        return;
    gun_ = index;
    const GunRecord& gun = records[*index];
    if (gun.locked != 0)
        return;
    open_ = true;
    // A stored count above 30 shows as 30.
    bullet_count_ = std::min<int>(gun.bullet_count, kGunBulletCount);
    // All 30 bullets are copied, including those beyond the count, so Store can compare the whole
    // array with the stored one.
    std::copy(std::begin(gun.bullets), std::end(gun.bullets), bullets_.begin());
}

const GunBullet& GunEditor::Bullet(int row) const {
    return bullets_[static_cast<std::size_t>(RowIndex(row))];
}

int GunEditor::LeaveField(int row, BulletField field, std::u16string_view text) {
    const int value = CorrectedFieldValue(field, text);
    SetBulletValue(bullets_[static_cast<std::size_t>(RowIndex(row))], field, value);
    return value;
}

int GunEditor::PressArrow(int row, BulletArrow arrow, std::u16string_view text) {
    const int value = ArrowValue(arrow, text);
    SetBulletValue(bullets_[static_cast<std::size_t>(RowIndex(row))], FieldOf(arrow), value);
    return value;
}

void GunEditor::ChooseBulletCount(int item) {
    bullet_count_ = BulletCountOfItem(item);
}

Result<LibraryChange> GunEditor::Store(GunLibrary& library) const {
    if (!open_ || !gun_)
        return LibraryChange{};
    // The index is checked against the library as it is now. When it no longer fits, the
    // comparison is skipped and StoreEditedGun's index check reports the error.
    if (*gun_ < library.records().size()) {
        const GunRecord& stored = library.records()[*gun_];
        if (stored.bullet_count == bullet_count_ &&
            std::equal(bullets_.begin(), bullets_.end(), std::begin(stored.bullets),
                       [](const GunBullet& a, const GunBullet& b) {
                           // Each bullet is compared byte for byte, so any differing byte counts
                           // as an edit.
                           return std::memcmp(&a, &b, sizeof a) == 0;
                       }))
            return LibraryChange{}; // leaving a field unchanged writes nothing
    }
    return StoreEditedGun(library, *gun_, bullet_count_, bullets_);
}

} // namespace mousecfg
