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

#include <iostream>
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

// Items per folder and the listed folders (those with a folder record), by
// the folder name's case-folded key: one pass over the library.
struct FolderCensus {
    std::unordered_map<std::u32string, std::size_t> items;
    std::unordered_set<std::u32string> listed;
};

template <class Record> FolderCensus TakeCensus(const RecordList<Record>& records) {
    FolderCensus census;
    for (const Record& record : records) {
        std::u32string key = CaseFoldedKey(ReadName(record.folder_name));
        if (record.is_folder != 0) {
            census.listed.insert(std::move(key));
        } else {
            ++census.items[std::move(key)];
        }
    }
    return census;
}

template <class Record> void PrintLibrary(const FolderLibrary<Record>& library, bool json) {
    const RecordList<Record>& records = library.records();
    const FolderCensus census = TakeCensus(records);
    std::vector<std::string> folders;
    std::vector<std::string> items;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Record& record = records[i];
        const std::u32string key = CaseFoldedKey(ReadName(record.folder_name));
        const auto counted = census.items.find(key);
        const std::size_t count = counted == census.items.end() ? 0 : counted->second;
        if (record.is_folder != 0) {
            folders.push_back(JsonObject()
                                  .Add("index", static_cast<std::int64_t>(i))
                                  .Add("name", Text(ReadName(record.folder_name)))
                                  .Add("count", static_cast<std::int64_t>(count))
                                  .str());
            if (!json) {
                std::cout << i << ": folder " << Text(ReadName(record.folder_name)) << " (" << count
                          << " " << Word<Record>() << (count == 1 ? "" : "s") << ")\n";
            }
            continue;
        }
        items.push_back(RecordJson(record, i, false));
        if (!json) {
            std::cout << i << ":   " << Summary(record)
                      << (census.listed.count(key) != 0 ? "" : " (its folder is not listed)")
                      << "\n";
        }
    }
    if (json) {
        std::cout << JsonObject()
                         .AddRaw("folders", JsonArray(folders))
                         .AddRaw(Word<Record>() + "s", JsonArray(items))
                         .str()
                  << "\n";
        return;
    }
    std::cout << folders.size() << (folders.size() == 1 ? " folder, " : " folders, ")
              << items.size() << " " << Word<Record>() << (items.size() == 1 ? "" : "s") << "\n";
}

template <class Record> int RunList(const Args& args) {
    if (!args.positional().empty()) {
        return Fail(Word<Record>() + "s takes no arguments besides --json");
    }
    return WithStores(
        [&](StoreSession& session) {
            PrintLibrary(LibraryOf<Record>(session), args.flag("--json"));
            return 0;
        },
        StoreUse::kLook, LibraryParts<Record>(false));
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
