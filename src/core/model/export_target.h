#pragma once
// Where an export writes, decided in one place for the window and mousectl.
// A FILE without an extension gets the kind's own; an existing folder as FILE
// means a file inside it named after the record. Refused: the extension of
// another exchange kind (its own import would then refuse the file), and
// every store file of the program, however the path names it: an export must
// never replace the profiles or a library with a copy of one record.

#include "common/result.h"
#include "model/exchange_file.h"
#include "model/store_files.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace mousecfg {

Result<std::filesystem::path> ExportTarget(const std::filesystem::path& file,
                                           const ExchangeFileKind& kind,
                                           std::u16string_view record_name,
                                           const StoreFiles& store);

// `name` as a file name of its own: separators, control characters and the
// characters other systems keep for themselves become '_'; an empty name is
// `fallback`.
std::string FileNameFor(std::u16string_view name, std::string_view fallback);

} // namespace mousecfg
