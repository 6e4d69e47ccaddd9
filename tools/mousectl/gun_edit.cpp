// mousectl set bullet, set bullets: a gun's bullets changed with the gun
// page's rules (GunEditor), saved like the page saves them: gun.bin, then
// the profiles whose buttons use the gun. A locked gun is never changed.

#include "command.h"
#include "common/name_text.h"
#include "guns/gun_editor.h"
#include "store_session.h"

#include <charconv>
#include <string>

namespace mousectl {
namespace {

using namespace mousecfg;

// A whole number as typed on the command line: an optional '-' and digits.
// Anything else is a mistake (swapped arguments, a stray word), not a value
// to correct.
std::optional<long long> WholeNumber(const std::string& word) {
    long long value = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    if (word.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// Runs `edit(editor)` on the open gun FOLDER/NAME and stores the result.
template <class Edit> int EditGun(const std::string& folder, const std::string& name, Edit edit) {
    return WithStores([&](StoreSession& session) {
        const auto index = session.guns.FindItem(Utf8ToUtf16(folder), Utf8ToUtf16(name));
        if (!index) {
            return Fail("there is no gun " + folder + "/" + name);
        }
        GunEditor editor;
        editor.Load(session.guns.records(), *index);
        if (!editor.Open()) {
            return Fail("the gun " + folder + "/" + name +
                        " is locked: its bullets are never changed");
        }
        const std::string line = edit(editor);
        auto change = editor.Store(session.guns);
        if (!change.ok()) {
            return Fail(change.error());
        }
        const GunRecord& gun = session.guns.records()[*index];
        Say("gun " + Utf16ToUtf8(NameIn(gun.folder_name)) + "/" +
            Utf16ToUtf8(NameIn(gun.gun_name)) + ": " + line);
        return SaveRefreshedProfiles(session, *change);
    });
}

int RunSetBullet(const Args& args) {
    const auto words = args.positional();
    if (words.size() != 6) {
        return Fail("usage: mousectl set bullet FOLDER NAME ROW X Y DELAY");
    }
    const auto row = WholeNumber(words[2]);
    if (!row || *row < 1 || *row > kGunBulletCount) {
        return Fail("ROW must be a bullet number from 1 to 30, not '" + words[2] + "'");
    }
    for (std::size_t i = 3; i < 6; ++i) {
        if (!WholeNumber(words[i])) {
            return Fail("X, Y and DELAY must be whole numbers, not '" + words[i] + "'");
        }
    }
    return EditGun(words[0], words[1], [&](GunEditor& editor) {
        const int r = static_cast<int>(*row) - 1;
        const int x = editor.LeaveField(r, BulletField::kX, Utf8ToUtf16(words[3]));
        const int y = editor.LeaveField(r, BulletField::kY, Utf8ToUtf16(words[4]));
        const int delay = editor.LeaveField(r, BulletField::kDelay, Utf8ToUtf16(words[5]));
        return "bullet " + std::to_string(*row) + ": x " + std::to_string(x) + ", y " +
               std::to_string(y) + ", delay " + std::to_string(delay) + " ms";
    });
}

int RunSetBullets(const Args& args) {
    const auto words = args.positional();
    if (words.size() != 3) {
        return Fail("usage: mousectl set bullets FOLDER NAME COUNT");
    }
    const auto count = WholeNumber(words[2]);
    if (!count || *count < 1 || *count > kGunBulletCount) {
        return Fail("COUNT must be from 1 to 30, not '" + words[2] + "'");
    }
    return EditGun(words[0], words[1], [&](GunEditor& editor) {
        editor.ChooseBulletCount(static_cast<int>(*count) - 1);
        return std::to_string(editor.BulletCount()) + " bullets";
    });
}

} // namespace

MOUSECTL_COMMAND("set bullet", "set bullet FOLDER NAME ROW X Y DELAY",
                 "set a gun's bullet (x, y -127..127, delay 10..1270 ms; beyond: the nearest end)",
                 RunSetBullet);
MOUSECTL_COMMAND("set bullets", "set bullets FOLDER NAME COUNT",
                 "set how many of a gun's 30 bullets are in use", RunSetBullets);

} // namespace mousectl
