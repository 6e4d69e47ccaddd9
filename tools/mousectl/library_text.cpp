/*
 * Renders macro and gun records for output: a one-line summary, the summary followed by numbered
 * detail lines, or a JSON object. Counts read from a file can exceed a record's room, so
 * `ValidActions` and `ValidBullets` clamp them before any array is walked, while the summary still
 * shows the stored count. `WriteRecordJson` leaves the object open while it adds each record
 * type's own fields, then closes it. It takes the folder name already rendered as JSON, so a
 * listing can render it once per folder. `PrintRecords` is defined here and explicitly
 * instantiated for the two record types.
 */
#include "library_text.h"

#include "common/name_text.h"
#include "model/key_codes.h"
#include "record_text.h"

#include <algorithm>
#include <string_view>

namespace mousectl {
namespace {

using namespace mousecfg;

// Counts come from files: never index past the room a record has.
int ValidActions(const MacroRecord& macro) {
    // The result bounds both the span in `WriteRecordJson` and the loop in `PrintRecord`; for
    // example, a stored count of 41 against a room of 40 gives 40.
    return std::min<int>(macro.action_count, kMacroActionCount);
}
int ValidBullets(const GunRecord& gun) {
    return std::min<int>(gun.bullet_count, kGunBulletCount);
}

// "41 actions (40 used)": a count beyond the record's room is held to it
// wherever the record is used, and shown so.
void AppendCount(TextBuffer& out, int count, int room, std::string_view unit) {
    out.AppendNumber(count);
    out += ' ';
    out += unit;
    // Only a count past the room gets the note; a count equal to the room prints plainly, as "40
    // actions".
    if (count > room) {
        out += " (";
        out.AppendNumber(room);
        out += " used)";
    }
}

// "folder NAME", or "KIND FOLDER/NAME: " before an item's counts; the names
// printable.
template <class Record>
void AppendTitle(TextBuffer& out, const Record& record, std::string_view kind,
                 std::span<const char16_t, kNameUnits> item_name) {
    // A folder's title has no trailing ": " because its summary stops here, with no counts after
    // it.
    if (record.is_folder != 0) {
        out += "folder ";
        out.AppendPrintable(NameIn(record.folder_name));
        return;
    }
    out += kind;
    out += ' ';
    out.AppendPrintable(NameIn(record.folder_name));
    out += '/';
    out.AppendPrintable(NameIn(item_name));
    out += ": ";
}

// What a macro action's kind byte means on the wire.
std::string KindText(std::uint8_t kind) {
    // Kind 0 never reaches this function, because `MacroActionText` handles it as a move. Any
    // other unnamed value is printed as a number, so 7 gives "kind 7".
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

// `text` repeats the readable form of the action, so JSON readers need not decode `code` and
// `kind` themselves.
void WriteActionJson(JsonWriter& json, const MacroAction& action) {
    json.BeginObject()
        .Add("code", action.code)
        .Add("kind", action.kind)
        .Add("delay_ms", action.delay_ms)
        .Add("x", action.x)
        .Add("y", action.y)
        .Add("text", MacroActionText(action))
        .EndObject();
}

void WriteBulletJson(JsonWriter& json, const GunBullet& bullet) {
    json.BeginObject()
        .Add("x", bullet.x)
        .Add("y", bullet.y)
        .Add("delay_ms", bullet.delay_ms)
        .EndObject();
}

// The array `key` of the entries, each written by `write`.
template <class Entry, class Write>
void WriteJsonEntries(JsonWriter& json, std::string_view key, std::span<const Entry> entries,
                      Write write) {
    // Entries are written without keys. The first one follows '[' and gets no comma; each later
    // one is preceded by a comma from `Start`.
    json.BeginArray(key);
    for (const Entry& entry : entries) {
        write(json, entry);
    }
    json.EndArray();
}

void WriteCommonJson(JsonWriter& json, const auto& record, std::size_t index,
                     std::string_view folder_name) {
    // The object is left open on purpose, since the callers add their own fields and then call
    // `EndObject`. `folder_name` is copied unescaped by `AddRaw`, so it must already be a complete
    // JSON value.
    json.BeginObject()
        .Add("index", static_cast<std::int64_t>(index))
        .AddRaw("folder_name", folder_name)
        .Add("is_folder", record.is_folder);
}

} // namespace

std::string MacroActionText(const MacroAction& action) {
    const std::string delay = ", " + std::to_string(action.delay_ms) + " ms";
    // Kind 0 is a pointer move: only the position and delay are shown, and the key code is
    // ignored.
    if (action.kind == 0) {
        return "move to (" + std::to_string(action.x) + ", " + std::to_string(action.y) + ")" +
               delay;
    }
    return KeyText(action.code) + " " + KindText(action.kind) + delay;
}

void AppendSummary(TextBuffer& out, const MacroRecord& macro) {
    AppendTitle(out, macro, "macro", macro.macro_name);
    if (macro.is_folder != 0) {
        return;
    }
    // The stored count is passed, not the clamped one, so that an overflowing count stays visible.
    AppendCount(out, macro.action_count, kMacroActionCount, "actions");
    out += ", loop ";
    out.AppendNumber(macro.loop_count);
    if (macro.locked != 0) {
        out += ", locked";
    }
}

void AppendSummary(TextBuffer& out, const GunRecord& gun) {
    AppendTitle(out, gun, "gun", gun.gun_name);
    if (gun.is_folder != 0) {
        return;
    }
    AppendCount(out, gun.bullet_count, kGunBulletCount, "bullets");
    out += ", loop byte ";
    out.AppendNumber(gun.gun_loop_byte);
    if (gun.locked != 0) {
        out += ", locked";
    }
}

std::string Summary(const MacroRecord& macro) {
    TextBuffer out;
    AppendSummary(out, macro);
    return out.str();
}

std::string Summary(const GunRecord& gun) {
    TextBuffer out;
    AppendSummary(out, gun);
    return out.str();
}

void WriteRecordJson(JsonWriter& json, const MacroRecord& macro, std::size_t index,
                     std::string_view folder_name, bool detail) {
    WriteCommonJson(json, macro, index, folder_name);
    json.Add("macro_name", NameIn(macro.macro_name))
        .Add("locked", macro.locked)
        .Add("loop_count", macro.loop_count)
        .Add("action_count", macro.action_count);
    // Listings pass `detail` false to keep each object short; inspect output includes the clamped
    // list of actions.
    if (detail) {
        WriteJsonEntries(json, "actions", std::span(macro.actions, ValidActions(macro)),
                         WriteActionJson);
    }
    json.EndObject();
}

void WriteRecordJson(JsonWriter& json, const GunRecord& gun, std::size_t index,
                     std::string_view folder_name, bool detail) {
    WriteCommonJson(json, gun, index, folder_name);
    json.Add("gun_name", NameIn(gun.gun_name))
        .Add("locked", gun.locked)
        .Add("bullet_count", gun.bullet_count)
        .Add("gun_loop_byte", gun.gun_loop_byte);
    if (detail) {
        WriteJsonEntries(json, "bullets", std::span(gun.bullets, ValidBullets(gun)),
                         WriteBulletJson);
    }
    json.EndObject();
}

void PrintRecord(std::ostream& out, const MacroRecord& macro) {
    out << Summary(macro) << "\n";
    for (int i = 0; i < ValidActions(macro); ++i) {
        // Actions are numbered from 1 in the text, while the JSON array is indexed from 0.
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
        TextBuffer text;
        JsonWriter writer(text);
        writer.BeginArray();
        TextBuffer folder_name;
        for (std::size_t i = 0; i < records.size(); ++i) {
            // Emptying the buffer matters: `Start` puts a comma before a value in a non-empty
            // buffer, so a leftover name would produce two comma-joined names.
            folder_name.Truncate(0);
            JsonWriter(folder_name).Add({}, NameIn(records[i].folder_name));
            // The index is the record's position in `records`, which serves as its library index
            // only when the span holds the whole library.
            WriteRecordJson(writer, records[i], i, folder_name.view(), true);
        }
        writer.EndArray();
        out << text.view() << "\n";
        return;
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        out << i << ": ";
        PrintRecord(out, records[i]);
    }
}

// The template is defined in this file, so callers elsewhere can use only these two
// instantiations.
template void PrintRecords<MacroRecord>(std::ostream&, std::span<const MacroRecord>, bool);
template void PrintRecords<GunRecord>(std::ostream&, std::span<const GunRecord>, bool);

} // namespace mousectl
