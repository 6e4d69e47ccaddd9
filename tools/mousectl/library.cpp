// mousectl macros, guns, add-folder, add, delete, rename: the macro and gun
// libraries of the program folder, listed and changed with the checks of the
// name dialogs. Every change saves the library (and the profiles whose
// buttons it touched) before the command ends; a refused change saves nothing.

#include "command.h"
#include "common/name_text.h"
#include "json_writer.h"
#include "library_text.h"
#include "name_argument.h"
#include "record_text.h"
#include "store_session.h"
#include "text_buffer.h"

#include <algorithm>
#include <iostream>
#include <iterator>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace mousectl {
namespace {

using namespace mousecfg;

std::string Text(std::u16string_view name) {
    return Utf16ToUtf8(name);
}

// The stores a command on one library reads whole: that library, and the
// profiles when the change may touch their buttons.
template <class Record> StoreParts LibraryParts(bool with_profiles) {
    StoreParts parts{with_profiles, false, false};
    (std::is_same_v<Record, MacroRecord> ? parts.macros : parts.guns) = true;
    return parts;
}

// For the kind word "macro" or "gun": opens the stores and runs
// `run.template operator()<Record>(library, session)` on that library.
template <class Run> int WithLibrary(const std::string& word, bool with_profiles, Run run) {
    const auto open = [&]<class Record>() {
        return WithStores(
            [&](StoreSession& session) {
                return run.template operator()<Record>(LibraryOf<Record>(session), session);
            },
            StoreUse::kChange, LibraryParts<Record>(with_profiles));
    };
    if (word == "macro") {
        return open.template operator()<MacroRecord>();
    }
    if (word == "gun") {
        return open.template operator()<GunRecord>();
    }
    return Fail("expected macro or gun, not '" + word + "'");
}

template <class Record> std::string Word() {
    return std::string(RecordKind<Record>::kKind.item_word);
}

template <class Record> std::string ItemText(const LibraryChange& change) {
    return Word<Record>() + " " + Text(change.folder) + "/" + Text(change.name);
}

// A library's listing, made in one pass over its store. Each record is
// rendered as it is read (an item's JSON or summary line, a folder's name)
// and its folder noted by a case-folded key. What depends on records still to
// come (a folder's entry, which counts its items; the "not listed" mark of an
// item whose folder has not been seen yet) is noted at its place and settled
// once every record has been seen, when the listing is written out.
template <class Record> class LibraryListing {
  public:
    explicit LibraryListing(bool json) : json_(json) {}

    void Add(std::span<const Record> batch, std::size_t first_index, std::size_t total) {
        if (first_index == 0) {
            items_.Reserve(total * kRenderedBytesGuess);
        }
        for (std::size_t i = 0; i < batch.size(); ++i) {
            Add(batch[i], first_index + i);
        }
        record_count_ = first_index + batch.size();
    }

    void Print() const {
        if (json_) {
            PrintJson();
        } else {
            PrintText();
        }
    }

  private:
    // Room reserved per record (a summary line or an item's JSON is at most
    // about this long), so the buffer is rarely moved while it grows.
    static constexpr std::size_t kRenderedBytesGuess = 160;

    // A folder's entry, or the end of an item's line (text only) whose folder
    // was not listed when the item was read.
    struct Mark {
        std::size_t at; // in items_ (text only)
        std::size_t key;
        std::size_t index;    // folder: its library index
        std::size_t name_end; // folder: the end of its name in folder_names_
        bool is_folder;
    };

    // items_ holds the items: in JSON their objects, comma-separated (the
    // body of the array), else their lines.
    void Add(const Record& record, std::size_t index) {
        const std::size_t key = NoteFolder(record);
        if (record.is_folder != 0) {
            if (json_) {
                folder_names_.AppendUtf8(NameIn(record.folder_name));
            } else {
                folder_names_.AppendPrintable(NameIn(record.folder_name));
            }
            marks_.push_back({items_.size(), key, index, folder_names_.size(), true});
            listed_[key] = true;
            return;
        }
        ++items_per_key_[key];
        if (json_) {
            JsonWriter json(items_);
            WriteRecordJson(json, record, index, folder_json_.view(), false);
            return;
        }
        items_.AppendNumber(static_cast<std::int64_t>(index));
        items_ += ":   ";
        AppendSummary(items_, record);
        if (listed_[key]) {
            items_ += '\n';
        } else {
            marks_.push_back({items_.size(), key, 0, 0, false});
        }
    }

    void PrintJson() const {
        TextBuffer head;
        head += "{\"folders\":[";
        JsonWriter json(head);
        std::size_t name_start = 0;
        for (const Mark& mark : marks_) {
            json.BeginObject()
                .Add("index", static_cast<std::int64_t>(mark.index))
                .Add("name", folder_names_.view().substr(name_start, mark.name_end - name_start))
                .Add("count", static_cast<std::int64_t>(items_per_key_[mark.key]))
                .EndObject();
            name_start = mark.name_end;
        }
        head += "],";
        AppendJsonString(head, Word<Record>() + "s");
        head += ":[";
        Write(head.view());
        Write(items_.view());
        Write("]}\n");
    }

    // The item lines as rendered, with the folder lines and the marks put in
    // at their places.
    void PrintText() const {
        std::size_t item_start = 0;
        std::size_t name_start = 0;
        std::size_t folder_count = 0;
        TextBuffer lines; // what goes between two stretches of items_
        for (const Mark& mark : marks_) {
            Write(items_.view().substr(item_start, mark.at - item_start));
            item_start = mark.at;
            lines.Truncate(0);
            if (!mark.is_folder) {
                lines += listed_[mark.key] ? "\n" : " (its folder is not listed)\n";
            } else {
                ++folder_count;
                const std::size_t count = items_per_key_[mark.key];
                lines.AppendNumber(static_cast<std::int64_t>(mark.index));
                lines += ": folder ";
                lines += folder_names_.view().substr(name_start, mark.name_end - name_start);
                name_start = mark.name_end;
                lines += " (";
                lines.AppendNumber(static_cast<std::int64_t>(count));
                lines += ' ';
                lines += Word<Record>();
                lines += count == 1 ? ")\n" : "s)\n";
            }
            Write(lines.view());
        }
        Write(items_.view().substr(item_start));
        const std::size_t item_count = record_count_ - folder_count;
        lines.Truncate(0);
        lines.AppendNumber(static_cast<std::int64_t>(folder_count));
        lines += folder_count == 1 ? " folder, " : " folders, ";
        lines.AppendNumber(static_cast<std::int64_t>(item_count));
        lines += ' ';
        lines += Word<Record>();
        lines += item_count == 1 ? "\n" : "s\n";
        Write(lines.view());
    }

    static void Write(std::string_view text) {
        std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    }

    // The key of the record's folder name, interned, and in JSON the name
    // as JSON. Items of one folder usually follow each other, so a name equal
    // to the one before reuses both.
    std::size_t NoteFolder(const Record& record) {
        if (!key_ids_.empty() && std::equal(std::begin(record.folder_name),
                                            std::end(record.folder_name), previous_name_)) {
            return previous_key_;
        }
        std::copy(std::begin(record.folder_name), std::end(record.folder_name), previous_name_);
        if (json_) {
            folder_json_.Truncate(0);
            JsonWriter(folder_json_).Add({}, NameIn(record.folder_name));
        }
        const auto [at, added] =
            key_ids_.try_emplace(CaseFoldedKey(NameIn(record.folder_name)), key_ids_.size());
        if (added) {
            items_per_key_.push_back(0);
            listed_.push_back(false);
        }
        previous_key_ = at->second;
        return previous_key_;
    }

    const bool json_;
    std::size_t record_count_ = 0;
    TextBuffer items_;
    TextBuffer folder_names_; // back to back, in UTF-8 (printable in the text form)
    TextBuffer folder_json_;  // the folder name of the record before, as JSON
    std::vector<Mark> marks_;
    std::unordered_map<std::u32string, std::size_t> key_ids_;
    std::vector<std::size_t> items_per_key_;
    std::vector<bool> listed_;
    char16_t previous_name_[kNameUnits] = {};
    std::size_t previous_key_ = 0;
};

template <class Record> int RunList(const Args& args) {
    if (!args.positional().empty()) {
        return Fail(Word<Record>() + "s takes no arguments besides --json");
    }
    // Every store is looked at (its problems make the exit code 1); the
    // library itself is read once, as it is listed.
    return WithStores(
        [&](StoreSession& session) {
            LibraryListing<Record> listing(args.flag("--json"));
            const Status read = session.store.VisitRecords<Record>(
                RecordKind<Record>::kKind.item_word == "macro" ? kMacroFileName : kGunFileName,
                [&](std::span<const Record> batch, std::size_t first, std::size_t total) {
                    listing.Add(batch, first, total);
                });
            if (!read.ok()) {
                return Fail(read.error());
            }
            listing.Print();
            return 0;
        },
        StoreUse::kLook, StoreParts{false, false, false});
}

int RunAddFolder(const Args& args) {
    const auto words = args.positional();
    if (words.size() != 2) {
        return Fail("usage: mousectl add-folder macro|gun NAME");
    }
    const auto name = NameArgument(words[1], true);
    if (!name.ok()) {
        return Fail(name.error());
    }
    return WithLibrary(words[0], false,
                       [&]<class Record>(FolderLibrary<Record>& library, StoreSession&) {
                           auto change = library.AddFolder(*name);
                           if (!change.ok()) {
                               return Fail(change.error());
                           }
                           Say("added " + Word<Record>() + " folder " + Text(change->folder) +
                               " (index " + std::to_string(*change->index) + ")");
                           return 0;
                       });
}

int RunAdd(const Args& args) {
    const auto words = args.positional();
    if (words.size() != 3) {
        return Fail("usage: mousectl add macro|gun FOLDER NAME");
    }
    const auto name = NameArgument(words[2], true);
    if (!name.ok()) {
        return Fail(name.error());
    }
    return WithLibrary(words[0], false,
                       [&]<class Record>(FolderLibrary<Record>& library, StoreSession&) {
                           auto change = library.AddItem(Utf8ToUtf16(words[1]), *name);
                           if (!change.ok()) {
                               return Fail(change.error());
                           }
                           Say("added " + ItemText<Record>(*change) + " (index " +
                               std::to_string(*change->index) + ")");
                           return 0;
                       });
}

// The library index of FOLDER/NAME, or the message saying there is none.
template <class Record>
Result<std::size_t> FindItem(const FolderLibrary<Record>& library, const std::string& folder,
                             const std::string& name) {
    if (auto index = library.FindItem(Utf8ToUtf16(folder), Utf8ToUtf16(name))) {
        return *index;
    }
    return Error{"there is no " + Word<Record>() + " named \"" + name + "\" in a folder named \"" +
                 folder + "\""};
}

int RunDelete(const Args& args) {
    const auto words = args.positional();
    if (words.size() != 2 && words.size() != 3) {
        return Fail("usage: mousectl delete macro|gun FOLDER [NAME]");
    }
    return WithLibrary(
        words[0], true, [&]<class Record>(FolderLibrary<Record>& library, StoreSession&) {
            if (words.size() == 2) {
                auto change = library.DeleteFolder(Utf8ToUtf16(words[1]));
                if (!change.ok()) {
                    return Fail(change.error());
                }
                Say("deleted " + Word<Record>() + " folder " + Text(change->folder) + " (" +
                    std::to_string(change->records_removed) + " records)");
                return 0;
            }
            auto index = FindItem(library, words[1], words[2]);
            if (!index.ok()) {
                return Fail(index.error());
            }
            auto change = library.DeleteItem(*index);
            if (!change.ok()) {
                return Fail(change.error());
            }
            Say("deleted " + ItemText<Record>(*change) + " (index " + std::to_string(*index) + ")");
            return 0;
        });
}

int RunRename(const Args& args) {
    const auto words = args.positional();
    if (words.size() != 3 && words.size() != 4) {
        return Fail("usage: mousectl rename macro|gun FOLDER [NAME] NEW_NAME");
    }
    const auto checked = NameArgument(words.back(), true);
    if (!checked.ok()) {
        return Fail(checked.error());
    }
    return WithLibrary(
        words[0], true, [&]<class Record>(FolderLibrary<Record>& library, StoreSession& session) {
            const std::u16string& new_name = *checked;
            Result<LibraryChange> change = Error{};
            std::string before;
            if (words.size() == 3) {
                change = library.RenameFolder(Utf8ToUtf16(words[1]), new_name);
                before = Word<Record>() + " folder " + words[1];
            } else {
                auto index = FindItem(library, words[1], words[2]);
                if (!index.ok()) {
                    return Fail(index.error());
                }
                change = library.RenameItem(*index, new_name);
                before = Word<Record>() + " " + words[1] + "/" + words[2];
            }
            if (!change.ok()) {
                return Fail(change.error());
            }
            if (!change->changed) {
                // Names compare ignoring case, and the rename keeps the name
                // as it is (as the name dialog does): that is not what was
                // asked unless the spelling is already the same.
                const std::string now = Text(words.size() == 3 ? change->folder : change->name);
                if (now == Text(new_name)) {
                    Say("nothing to do: the name is " + now + " already");
                    return 0;
                }
                return Fail("letter case alone is not changed (names compare ignoring case); "
                            "the name stays " +
                            now);
            }
            Say("renamed " + before + " to " +
                Text(words.size() == 3 ? change->folder : change->name));
            return SaveRefreshedProfiles(session, *change);
        });
}

} // namespace

MOUSECTL_COMMAND("macros", "macros [--json]",
                 "list the macro library: folders and macros in library order",
                 RunList<MacroRecord>);
MOUSECTL_COMMAND("guns", "guns [--json]", "list the gun library: folders and guns in library order",
                 RunList<GunRecord>);
MOUSECTL_COMMAND("add-folder", "add-folder macro|gun NAME", "add a macro or gun folder",
                 RunAddFolder);
MOUSECTL_COMMAND("add", "add macro|gun FOLDER NAME", "add an empty macro or a new gun to a folder",
                 RunAdd);
MOUSECTL_COMMAND("delete", "delete macro|gun FOLDER [NAME]",
                 "delete a macro or gun, or a whole folder; buttons using them are updated",
                 RunDelete);
MOUSECTL_COMMAND("rename", "rename macro|gun FOLDER [NAME] NEW_NAME",
                 "rename a folder, or a macro or gun in it", RunRename);

} // namespace mousectl
