// mousectl import and export: the exchange files (.pbin, .mbin, .mbins, .gbin,
// .gbins) with the rules of the program's import and export menu commands.
// For import, --folder plays the folder selected on the page; without it no
// folder is selected. A file of the wrong size is refused whole.

#include "command.h"
#include "common/name_text.h"
#include "model/export_target.h"
#include "model/profile_ops.h"
#include "store_session.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace mousectl {
namespace {

using namespace mousecfg;
namespace fs = std::filesystem;

// Converts a stored UTF-16 name to UTF-8 for messages.
std::string Text(std::u16string_view name) {
    return Utf16ToUtf8(name);
}

// Returns the extension with its dot, lower-cased, so "A.PBIN" gives ".pbin" and a name without an
// extension gives "".
std::string LowerExtension(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// The record kind's word for one item, used in messages such as "imported macro ...".
template <class Record> std::string Word() {
    return std::string(RecordKind<Record>::kKind.item_word);
}

// folder_file selects ImportFolderFile, which ignores the folder option; otherwise ImportItemFile
// takes the selected folder, or none. A folder import reports how many records were added and the
// index they start at; an item import reports its folder and name, and says when that folder was
// newly added.
template <class Record>
int ImportLibraryFile(StoreSession& session, const fs::path& file, bool folder_file,
                      const std::optional<std::string>& folder) {
    FolderLibrary<Record>& library = LibraryOf<Record>(session);
    std::optional<std::u16string> selected;
    if (folder) {
        selected = Utf8ToUtf16(*folder);
    }
    auto change =
        folder_file ? library.ImportFolderFile(file) : library.ImportItemFile(file, selected);
    if (!change.ok()) {
        return Fail(change.error());
    }
    if (folder_file) {
        Say("imported " + Word<Record>() + " folder " + Text(change->folder) + " (" +
            std::to_string(change->records_added) + " records from index " +
            std::to_string(*change->index) + ")");
    } else {
        Say("imported " + Word<Record>() + " " + Text(change->folder) + "/" + Text(change->name) +
            " (index " + std::to_string(*change->index) + ")" +
            (change->folder_added ? " in the new folder " + Text(change->folder) : ""));
    }
    return 0;
}

// The profile is appended to session.loaded.profiles, and the returned index is used to name the
// new profile in the message.
int ImportProfileFile(StoreSession& session, const fs::path& file) {
    auto index = ImportProfile(session.loaded.profiles, file, session.store);
    if (!index.ok()) {
        return Fail(index.error());
    }
    Say("imported profile " + Text(NameIn(session.loaded.profiles[*index].profile_name)) +
        " (index " + std::to_string(*index) + ")");
    return 0;
}

// Arguments are checked in this order: word count, the --folder value, then the extension. Every
// refusal happens before WithStores opens any store.
int RunImport(const Args& args) {
    const auto words = args.positional();
    if (words.size() != 1) {
        return Fail("usage: mousectl import FILE [--folder NAME]");
    }
    const fs::path file = words[0];
    const std::string extension = LowerExtension(file);
    const auto folder = args.option("--folder");
    // The flag is present but has no value.
    if (args.flag("--folder") && !folder) {
        // Without its value the import would go into a new folder instead.
        return Fail("--folder needs the name of a folder");
    }
    // Only the single-item .mbin and .gbin files take a target folder; the .mbins and .gbins
    // folder files do not.
    const bool takes_folder = extension == ".mbin" || extension == ".gbin";
    if (folder && !takes_folder) {
        return Fail("--folder goes with .mbin and .gbin files only");
    }
    if (extension != ".pbin" && extension != ".mbins" && extension != ".gbins" && !takes_folder) {
        return Fail("cannot tell what " + file.string() +
                    " holds: expected a .pbin, .mbin, .mbins, .gbin or .gbins file");
    }
    // An import appends to one list and touches no other.
    const StoreParts parts{extension == ".pbin", extension.starts_with(".m"),
                           extension.starts_with(".g")};
    // After the checks above, any extension that is not ".pbin" and does not start with ".m" is a
    // gun file. StoreParts gets exactly one true flag: the first for .pbin, the second for .mbin
    // and .mbins, the third for .gbin and .gbins.
    return WithStores(
        [&](StoreSession& session) {
            if (extension == ".pbin") {
                return ImportProfileFile(session, file);
            }
            // A folder file is one of .mbins or .gbins.
            const bool folder_file = !takes_folder;
            if (extension.starts_with(".m")) {
                return ImportLibraryFile<MacroRecord>(session, file, folder_file, folder);
            }
            return ImportLibraryFile<GunRecord>(session, file, folder_file, folder);
        },
        StoreUse::kChange, parts);
}

// Where the export goes (see ExportTarget); an existing file is replaced only
// with --force, as the save dialog asks before it overwrites.
Result<fs::path> ExportPath(const StoreSession& session, const std::string& word,
                            const ExchangeFileKind& kind, std::u16string_view record_name,
                            bool force) {
    // Errors from ExportTarget are passed on unchanged. An error from exists counts as no existing
    // file, so the write goes ahead.
    auto target = ExportTarget(word, kind, record_name, session.store);
    if (!target.ok()) {
        return target;
    }
    std::error_code error;
    if (!force && fs::exists(*target, error)) {
        return Error{target->string() + " exists; add --force to replace it"};
    }
    return target;
}

// Writes through `write(path)` to the target of FILE and says where.
template <class Write>
int Export(const StoreSession& session, const std::string& file, const ExchangeFileKind& kind,
           std::u16string_view record_name, bool force, Write write) {
    // "exported to" is printed only after both the path and the write have succeeded.
    const auto path = ExportPath(session, file, kind, record_name, force);
    if (!path.ok()) {
        return Fail(path.error());
    }
    if (const Status status = write(*path); !status.ok()) {
        return Fail(status.error());
    }
    Say("exported to " + path->string());
    return 0;
}

// INDEX is parsed as a 0-based size_t. Empty text, "-1" and "2x" all fail the parse or the end
// check, and an index at or past the list size is refused.
int ExportProfileAt(StoreSession& session, const std::string& index_text, const std::string& file,
                    bool force) {
    std::size_t index = 0;
    const char* end = index_text.data() + index_text.size();
    const auto [stop, error] = std::from_chars(index_text.data(), end, index);
    const auto& profiles = session.loaded.profiles;
    if (error != std::errc() || stop != end || index >= profiles.size()) {
        return Fail("INDEX must be a profile index from 0 to " +
                    std::to_string(profiles.size() - 1) + ", not '" + index_text + "'");
    }
    const ProfileRecord& profile = profiles[index];
    return Export(
        session, file, kProfileFile, ReadName(profile.profile_name), force,
        [&](const fs::path& path) { return ExportProfile(profile, path, session.store); });
}

// export macro FOLDER NAME FILE, export macro-folder FOLDER FILE (and gun).
template <class Record>
int ExportLibrary(StoreSession& session, const std::vector<std::string>& words, bool protect,
                  bool force) {
    using Kind = RecordKind<Record>;
    // RunExport has already checked the word counts, so three words means a folder form (kind
    // FOLDER FILE), as in "macro-folder Aim out.mbins", and four means an item form (kind FOLDER
    // NAME FILE).
    const FolderLibrary<Record>& library = LibraryOf<Record>(session);
    if (words.size() == 3) {
        const auto folder = library.FolderNamed(Utf8ToUtf16(words[1]));
        if (!folder) {
            return Fail("there is no " + Word<Record>() + " folder named \"" + words[1] + "\"");
        }
        return Export(
            session, words[2], Kind::kKind.folder_file, *folder, force,
            [&](const fs::path& path) { return library.ExportFolder(*folder, path, protect); });
    }
    const auto index = library.FindItem(Utf8ToUtf16(words[1]), Utf8ToUtf16(words[2]));
    if (!index) {
        return Fail("there is no " + Word<Record>() + " named \"" + words[2] +
                    "\" in a folder named \"" + words[1] + "\"");
    }
    const Record& record = library.records()[*index];
    // The pointer to member kKind.item_name selects the field of the record that holds the item's
    // name.
    return Export(session, words[3], Kind::kKind.item_file, ReadName(record.*Kind::kKind.item_name),
                  force,
                  [&](const fs::path& path) { return library.ExportItem(*index, path, protect); });
}

int RunExport(const Args& args) {
    const auto words = args.positional();
    const std::string what = words.empty() ? "" : words[0];
    const bool protect = args.flag("--protected");
    const bool force = args.flag("--force");
    struct Form {
        const char* what;
        std::size_t word_count;
        const char* usage;
    };
    static constexpr Form kForms[] = {
        {"profile", 3, "export profile INDEX FILE [--force]"},
        {"macro", 4, "export macro FOLDER NAME FILE [--protected] [--force]"},
        {"macro-folder", 3, "export macro-folder FOLDER FILE [--protected] [--force]"},
        {"gun", 4, "export gun FOLDER NAME FILE [--protected] [--force]"},
        {"gun-folder", 3, "export gun-folder FOLDER FILE [--protected] [--force]"},
    };
    // An empty command line gives what == "", which matches no form and leads to the full usage
    // list.
    const auto form = std::find_if(std::begin(kForms), std::end(kForms),
                                   [&](const Form& f) { return what == f.what; });
    // A known form with the wrong word count shows only that form's usage.
    if (form != std::end(kForms) && words.size() != form->word_count) {
        return Fail(std::string("usage: mousectl ") + form->usage);
    }
    // An unknown form prints every usage line to stderr and returns 1.
    if (form == std::end(kForms)) {
        // Lines of this program's own: not one line for Fail.
        std::cerr << "mousectl: usage:";
        for (const Form& f : kForms) {
            std::cerr << "\n  mousectl " << f.usage;
        }
        std::cerr << "\n";
        return 1;
    }
    // --protected on a profile is refused before any store is opened.
    if (protect && what == "profile") {
        return Fail("--protected goes with macros and guns only");
    }
    // StoreUse::kRead: an export only reads the stores.
    return WithStores(
        [&](StoreSession& session) {
            if (what == "profile") {
                return ExportProfileAt(session, words[1], words[2], force);
            }
            if (what.starts_with("macro")) {
                return ExportLibrary<MacroRecord>(session, words, protect, force);
            }
            return ExportLibrary<GunRecord>(session, words, protect, force);
        },
        StoreUse::kRead);
}

} // namespace

MOUSECTL_COMMAND("import", "import FILE [--folder NAME]",
                 "import a .pbin, .mbin, .mbins, .gbin or .gbins file", RunImport);
MOUSECTL_COMMAND("export",
                 "export profile|macro|macro-folder|gun|gun-folder ... FILE [--protected] "
                 "[--force]",
                 "export a profile, a macro or gun, or a folder (--protected locks the copies; "
                 "--force replaces an existing FILE)",
                 RunExport);

} // namespace mousectl
