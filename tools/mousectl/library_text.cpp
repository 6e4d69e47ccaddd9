#include "library_text.h"

#include "common/name_text.h"
#include "model/key_codes.h"
#include "record_text.h"

#include <algorithm>
#include <vector>

namespace mousectl {
namespace {

using namespace mousecfg;

// Counts come from files: never index past the room a record has.
int ValidActions(const MacroRecord& macro) {
    return std::min<int>(macro.action_count, kMacroActionCount);
}
int ValidBullets(const GunRecord& gun) {
    return std::min<int>(gun.bullet_count, kGunBulletCount);
}

// "41 actions (40 used)": a count beyond the record's room is held to it
// wherever the record is used, and shown so.
std::string CountText(int count, int room, const char* unit) {
    std::string text = std::to_string(count) + " " + unit;
    if (count > room) {
        text += " (" + std::to_string(room) + " used)";
    }
    return text;
}

std::string FolderName(const auto& record) {
    return Utf16ToUtf8(ReadName(record.folder_name));
}

// What a macro action's kind byte means on the wire.
std::string KindText(std::uint8_t kind) {
    switch (kind) {
    case 1:
        return "down";
    case 2:
        return "up";
    default:
        return "kind " + std::to_string(kind);
    }
}

std::string BulletText(const GunBullet& bullet) {
    return "x " + std::to_string(bullet.x) + ", y " + std::to_string(bullet.y) + ", " +
           std::to_string(bullet.delay_ms) + " ms";
}

std::string ActionJson(const MacroAction& action) {
    return JsonObject()
        .Add("code", action.code)
        .Add("kind", action.kind)
        .Add("delay_ms", action.delay_ms)
        .Add("x", action.x)
        .Add("y", action.y)
        .Add("text", MacroActionText(action))
        .str();
}

std::string BulletJson(const GunBullet& bullet) {
    return JsonObject()
        .Add("x", bullet.x)
        .Add("y", bullet.y)
        .Add("delay_ms", bullet.delay_ms)
        .str();
}

template <class Entry, class Format>
std::string JsonEntries(std::span<const Entry> entries, Format format) {
    std::vector<std::string> items;
    for (const Entry& entry : entries) {
        items.push_back(format(entry));
    }
    return JsonArray(items);
}

JsonObject CommonJson(const auto& record, std::size_t index) {
    JsonObject json;
    json.Add("index", static_cast<std::int64_t>(index))
        .Add("folder_name", FolderName(record))
        .Add("is_folder", record.is_folder);
    return json;
}

} // namespace

std::string MacroActionText(const MacroAction& action) {
    const std::string delay = ", " + std::to_string(action.delay_ms) + " ms";
    if (action.kind == 0) {
        return "move to (" + std::to_string(action.x) + ", " + std::to_string(action.y) + ")" +
               delay;
    }
    return KeyText(action.code) + " " + KindText(action.kind) + delay;
}

std::string Summary(const MacroRecord& macro) {
    if (macro.is_folder != 0) {
        return "folder " + FolderName(macro);
    }
    return "macro " + FolderName(macro) + "/" + Utf16ToUtf8(ReadName(macro.macro_name)) + ": " +
           CountText(macro.action_count, kMacroActionCount, "actions") + ", loop " +
           std::to_string(macro.loop_count) + (macro.locked != 0 ? ", locked" : "");
}

std::string Summary(const GunRecord& gun) {
    if (gun.is_folder != 0) {
        return "folder " + FolderName(gun);
    }
    return "gun " + FolderName(gun) + "/" + Utf16ToUtf8(ReadName(gun.gun_name)) + ": " +
           CountText(gun.bullet_count, kGunBulletCount, "bullets") + ", loop byte " +
           std::to_string(gun.gun_loop_byte) + (gun.locked != 0 ? ", locked" : "");
}

std::string RecordJson(const MacroRecord& macro, std::size_t index, bool detail) {
    JsonObject json = CommonJson(macro, index);
    json.Add("macro_name", Utf16ToUtf8(ReadName(macro.macro_name)))
        .Add("locked", macro.locked)
        .Add("loop_count", macro.loop_count)
        .Add("action_count", macro.action_count);
    if (detail) {
        json.AddRaw("actions",
                    JsonEntries(std::span(macro.actions, ValidActions(macro)), ActionJson));
    }
    return json.str();
}

std::string RecordJson(const GunRecord& gun, std::size_t index, bool detail) {
    JsonObject json = CommonJson(gun, index);
    json.Add("gun_name", Utf16ToUtf8(ReadName(gun.gun_name)))
        .Add("locked", gun.locked)
        .Add("bullet_count", gun.bullet_count)
        .Add("gun_loop_byte", gun.gun_loop_byte);
    if (detail) {
        json.AddRaw("bullets", JsonEntries(std::span(gun.bullets, ValidBullets(gun)), BulletJson));
    }
    return json.str();
}

void PrintRecord(std::ostream& out, const MacroRecord& macro) {
    out << Summary(macro) << "\n";
    for (int i = 0; i < ValidActions(macro); ++i) {
        out << "    " << i + 1 << ". " << MacroActionText(macro.actions[i]) << "\n";
    }
}

void PrintRecord(std::ostream& out, const GunRecord& gun) {
    out << Summary(gun) << "\n";
    for (int i = 0; i < ValidBullets(gun); ++i) {
        out << "    bullet " << i + 1 << ": " << BulletText(gun.bullets[i]) << "\n";
    }
}

template <class Record>
void PrintRecords(std::ostream& out, std::span<const Record> records, bool json) {
    if (json) {
        std::vector<std::string> items;
        for (std::size_t i = 0; i < records.size(); ++i) {
            items.push_back(RecordJson(records[i], i, true));
        }
        out << JsonArray(items) << "\n";
        return;
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        out << i << ": ";
        PrintRecord(out, records[i]);
    }
}

template void PrintRecords<MacroRecord>(std::ostream&, std::span<const MacroRecord>, bool);
template void PrintRecords<GunRecord>(std::ostream&, std::span<const GunRecord>, bool);

} // namespace mousectl
