/*
 * Builds export file names and picks an export's target path. ExportTarget works through the cases
 * in order: an existing folder, a path without a file name, a missing extension, then another
 * exchange kind's extension. Last it checks the finished target against the store files, so a name
 * built from a folder or given an added extension is checked too. FileNameFor supplies the name
 * used inside a folder.
 */
#include "model/export_target.h"

#include "common/name_text.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace mousecfg {
namespace {

// The extensions of every exchange file kind.
constexpr std::array<std::string_view, 5> kExchangeExtensions = {"pbin", "mbin", "mbins", "gbin",
                                                                 "gbins"};

// extension() keeps the leading dot, so ".PBIN" becomes "pbin"; the unsigned char cast keeps
// tolower defined for bytes above 127.
std::string LowerExtension(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    if (!extension.empty()) {
        extension.erase(0, 1); // the dot
    }
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool ReservedInFileNames(char16_t unit) {
    constexpr std::u16string_view kReserved = u"/\\:*?\"<>|";
    return IsControlCharacter(unit) || kReserved.find(unit) != std::u16string_view::npos;
}

} // namespace

std::string FileNameFor(std::u16string_view name, std::string_view fallback) {
    std::u16string safe(name);
    // For example "a/b:c" becomes "a_b_c".
    std::replace_if(safe.begin(), safe.end(), ReservedInFileNames, u'_');
    // A name of only dots ("...", too) still gets the fallback.
    if (safe.find_first_not_of(u'.') == std::u16string::npos) {
        return std::string(fallback); // empty, ".", "..": no name of its own
    }
    return Utf16ToUtf8(safe);
}

Result<std::filesystem::path> ExportTarget(const std::filesystem::path& file,
                                           const ExchangeFileKind& kind,
                                           std::u16string_view record_name,
                                           const StoreFiles& store) {
    const std::string own(kind.extension);
    std::filesystem::path target = file;
    std::error_code error;
    // The error_code overload does not throw; a failed check counts as "not a folder" and falls
    // through to the other cases.
    if (std::filesystem::is_directory(file, error)) {
        target = file / (FileNameFor(record_name, "unnamed") + "." + own);
    } else if (!file.has_filename()) {
        return Error{"cannot export to " + file.string() + ": there is no such folder"};
    } else if (!file.has_extension()) {
        target += "." + own;
    } else if (const std::string extension = LowerExtension(file);
               extension != own && std::find(kExchangeExtensions.begin(), kExchangeExtensions.end(),
                                             extension) != kExchangeExtensions.end()) {
        return Error{"cannot export a " + std::string(kind.record) + " as " + file.string() +
                     ": a ." + extension + " file holds something else; use ." + own};
    }
    // Checked on the final target, so "out" given for a store file's name still has its extension
    // added before the check.
    if (const auto store_file = store.StoreFileAt(target)) {
        return Error{"cannot export to " + target.string() + ": it is the program's own " +
                     *store_file + ", which the export would replace; choose another file"};
    }
    return target;
}

} // namespace mousecfg
