// mousectl macros, guns, add-folder, add, delete, rename: the macro and gun
// libraries of the program folder, listed and changed with the checks of the
// name dialogs. Every change saves the library (and the profiles whose
// buttons it touched) before the command ends; a refused change saves nothing.

#include "command.h"
#include "common/name_text.h"
#include "library_text.h"
#include "name_argument.h"
#include "record_text.h"
#include "store_session.h"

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
// into one buffer, and its folder noted by a case-folded key; the folder
// entries, which count their items, and the "not listed" marks are settled
// once every record has been seen.
template <class Record> class LibraryListing {
  public:
    explicit LibraryListing(bool json) : json_(json) {}

    void Add(std::span<const Record> batch, std::size_t first_index, std::size_t total) {
        if (pieces_.empty()) {
            pieces_.reserve(total);
            rendered_.reserve(total * kRenderedBytesGuess);
        }
        for (std::size_t i = 0; i < batch.size(); ++i) {
            Add(batch[i], first_index + i);
        }
    }

    void Print() const {
        std::string folders;
        std::size_t folder_count = 0;
        std::size_t start = 0;
        for (const Piece& piece : pieces_) {
            const std::string_view rendered(rendered_.data() + start, piece.end - start);
            start = piece.end;
            if (!piece.is_folder) {
                if (!json_) {
                    std::cout << rendered
                              << (listed_[piece.key] ? "\n" : " (its folder is not listed)\n");
                }
                continue;
            }
            ++folder_count;
            const std::size_t count = items_per_key_[piece.key];
            if (json_) {
                folders += folders.empty() ? "" : ",";
                folders += JsonObject()
                               .Add("index", piece.index)
                               .Add("name", folder_names_[folder_count - 1])
                               .Add("count", static_cast<std::int64_t>(count))
                               .str();
            } else {
                std::cout << piece.index << ": folder " << rendered << " (" << count << " "
                          << Word<Record>() << (count == 1 ? "" : "s") << ")\n";
            }
        }
        if (json_) {
            // The items' JSON lies in rendered_ as the array's body.
            std::cout << "{\"folders\":[" << folders << "]," << JsonString(Word<Record>() + "s")
                      << ":[" << rendered_ << "]}\n";
            return;
        }
        const std::size_t item_count = pieces_.size() - folder_count;
        std::cout << folder_count << (folder_count == 1 ? " folder, " : " folders, ") << item_count
                  << " " << Word<Record>() << (item_count == 1 ? "" : "s") << "\n";
    }

  private:
    // Room reserved per record (a summary line or an item's JSON is about
    // this long), so the buffer is rarely moved while it grows.
    static constexpr std::size_t kRenderedBytesGuess = 160;

    struct Piece {
        std::size_t end; // of the record's text in rendered_
        std::int64_t index;
        std::size_t key;
        bool is_folder;
    };

    // In JSON, rendered_ holds the items only, comma-separated, and the
    // folders' names are kept aside.
    void Add(const Record& record, std::size_t index) {
        const bool is_folder = record.is_folder != 0;
        const std::size_t key = KeyOf(record);
        if (is_folder) {
            (json_ ? folder_names_.emplace_back() : rendered_) +=
                Text(ReadName(record.folder_name));
            listed_[key] = true;
        } else if (json_) {
            rendered_ += rendered_.empty() ? "" : ",";
            rendered_ += RecordJson(record, index, false);
            ++items_per_key_[key];
        } else {
            rendered_ += std::to_string(index) + ":   " + Summary(record);
            ++items_per_key_[key];
        }
        pieces_.push_back({rendered_.size(), static_cast<std::int64_t>(index), key, is_folder});
    }

    // The folder name's key, interned; items of one folder usually follow
    // each other, so a name equal to the one before reuses its key.
    std::size_t KeyOf(const Record& record) {
        if (!pieces_.empty() && std::equal(std::begin(record.folder_name),
                                           std::end(record.folder_name), previous_name_)) {
            return pieces_.back().key;
        }
        std::copy(std::begin(record.folder_name), std::end(record.folder_name), previous_name_);
        const auto [at, added] =
            key_ids_.try_emplace(CaseFoldedKey(ReadName(record.folder_name)), key_ids_.size());
        if (added) {
            items_per_key_.push_back(0);
            listed_.push_back(false);
        }
        return at->second;
    }

    const bool json_;
    std::string rendered_;
    std::vector<std::string> folder_names_; // JSON only
    std::vector<Piece> pieces_;
    std::unordered_map<std::u32string, std::size_t> key_ids_;
    std::vector<std::size_t> items_per_key_;
    std::vector<bool> listed_;
    char16_t previous_name_[kNameUnits] = {};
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
    return WithLibrary(
        words[0], false, [&]<class Record>(FolderLibrary<Record>& library, StoreSession&) {
            auto change = library.AddFolder(*name);
            if (!change.ok()) {
                return Fail(change.error());
            }
            std::cout << "added " << Word<Record>() << " folder " << Text(change->folder)
                      << " (index " << *change->index << ")\n";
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
                           std::cout << "added " << ItemText<Record>(*change) << " (index "
                                     << *change->index << ")\n";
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
                std::cout << "deleted " << Word<Record>() << " folder " << Text(change->folder)
                          << " (" << change->records_removed << " records)\n";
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
            std::cout << "deleted " << ItemText<Record>(*change) << " (index " << *index << ")\n";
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
                    std::cout << "nothing to do: the name is " << now << " already\n";
                    return 0;
                }
                return Fail("letter case alone is not changed (names compare ignoring case); "
                            "the name stays " +
                            now);
            }
            std::cout << "renamed " << before << " to "
                      << Text(words.size() == 3 ? change->folder : change->name) << "\n";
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
