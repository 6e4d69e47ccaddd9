#pragma once
// The gun page's editor: a working copy of the selected gun's bullets and the
// rules that change it. Fields are corrected, never refused; the arrows step
// a field by one; every change to an open gun is stored at once (gun.bin, and
// the buttons that use the gun). A locked gun is never shown and never
// written: the editor shows it cleared.
//
// The mouse takes x and y as one signed byte each and a bullet's delay as
// one byte of tens of milliseconds whose top bit is reserved, so the values
// the editor makes stay within -127..127 and up to 1270 ms.

#include "guns/gun_library.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace mousecfg {

inline constexpr int kBulletOffsetMin = -127;
inline constexpr int kBulletOffsetMax = 127;
inline constexpr int kBulletDelayMin = 10;   // a typed delay
inline constexpr int kBulletDelayMax = 1270; // typed or stepped
inline constexpr int kArrowDelayMin = 1;     // the down arrow stops here

enum class BulletField { kX, kY, kDelay };

// The six arrow buttons of a bullet row. The x arrows point the way the
// pattern moves the pointer on screen: "up" corrects to the left (x - 1),
// "down" to the right (x + 1).
enum class BulletArrow { kXUp, kXDown, kYUp, kYDown, kDelayUp, kDelayDown };

BulletField FieldOf(BulletArrow arrow);

// The value a field holds once it is left: its number held to the field's
// range (x, y: -127..127; delay: 10..1270).
int CorrectedFieldValue(BulletField field, std::u16string_view text);

// While an x or y field is typed into: the bound to show instead of a number
// beyond it; nothing for text within range and for delay fields.
std::optional<int> TypingCorrection(BulletField field, std::u16string_view text);

// The value an arrow makes from the field's current text: one step, held to
// -127..127 for x and y and to 1..1270 for the delay.
int ArrowValue(BulletArrow arrow, std::u16string_view text);

int BulletValue(const GunBullet& bullet, BulletField field);
void SetBulletValue(GunBullet& bullet, BulletField field, int value);

// The bullet count of a selector item (item n: n + 1 bullets).
int BulletCountOfItem(int item);

class GunEditor {
  public:
    using Bullets = std::array<GunBullet, kGunBulletCount>;

    // Loads the gun at `index` of `records`; no index, one beyond the list or
    // a folder row leaves no current gun. A locked gun becomes the current gun
    // but is not copied: the editor shows nothing of it.
    void Load(const RecordList<GunRecord>& records, std::optional<std::size_t> index);

    // The current gun's store index.
    std::optional<std::size_t> Gun() const { return gun_; }
    // There is a current gun and it is not locked: it is shown and edits are
    // stored.
    bool Open() const { return open_; }
    // The rows shown: the gun's bullet count (a stored count beyond 30 shows
    // 30), 0 when cleared.
    int BulletCount() const { return bullet_count_; }
    const Bullets& WorkingCopy() const { return bullets_; }
    // Row `row` (0-based) of the working copy; a row beyond 0..29 is held to it.
    const GunBullet& Bullet(int row) const;

    // A field of row `row` (0-based) was left with `text`, or an arrow
    // pressed on a field showing `text`: the working copy takes the value,
    // which is returned for the field to show.
    int LeaveField(int row, BulletField field, std::u16string_view text);
    int PressArrow(int row, BulletArrow arrow, std::u16string_view text);
    // The bullet-count selector chose `item`.
    void ChooseBulletCount(int item);

    // The save sequence: the bullet count and the working copy go into the
    // current gun when it is open, gun.bin is saved and the gun is refreshed
    // in every button that uses it. Otherwise, and when the gun already
    // holds what the editor has, nothing is written (changed false).
    Result<LibraryChange> Store(GunLibrary& library) const;

  private:
    std::optional<std::size_t> gun_;
    bool open_ = false;
    int bullet_count_ = 0;
    Bullets bullets_{};
};

} // namespace mousecfg
