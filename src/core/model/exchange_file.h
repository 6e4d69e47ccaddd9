#pragma once
// Exchange files (.pbin, .mbin, .mbins, .gbin, .gbins): records back to back
// as they lie in memory, with nothing else in the file. A file is accepted
// only whole: its size must be exactly one record, or a non-zero number of
// whole records for the folder kinds. Anything else is refused before a
// single record is used, with the file and the size found in the message.

#include "common/atomic_file.h"
#include "common/result.h"
#include "model/record_file.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mousecfg {

struct ExchangeFileKind {
    std::string_view extension; // "mbin", as the file dialogs filter it
    std::string_view record;    // "macro record", for messages
    bool single;                // one record, or a folder of them
};

namespace exchange_file_detail {

template <class Record> bool Fits(const ExchangeFileKind& kind, std::uintmax_t size) {
    return kind.single ? size == sizeof(Record) : size != 0 && size % sizeof(Record) == 0;
}

template <class Record>
Error SizeError(const std::filesystem::path& path, const ExchangeFileKind& kind,
                std::uintmax_t size) {
    const std::string wanted = kind.single
                                   ? "exactly one " + std::string(kind.record) + " of " +
                                         std::to_string(sizeof(Record)) + " bytes"
                                   : "one or more whole " + std::string(kind.record) + "s of " +
                                         std::to_string(sizeof(Record)) + " bytes each";
    return Error{path.string() + " has " + std::to_string(size) + " bytes, but a ." +
                 std::string(kind.extension) + " file holds " + wanted};
}

} // namespace exchange_file_detail

// Why a read was refused, for callers that tell the user in their own words.
enum class ExchangeReadFault {
    kNone,
    kSize,       // the file is there but is not whole records of the kind
    kUnreadable, // the file could not be opened or read (or is no plain file)
};

template <class Record>
Result<std::vector<Record>> ReadExchangeFile(const std::filesystem::path& path,
                                             const ExchangeFileKind& kind,
                                             ExchangeReadFault* fault = nullptr) {
    using namespace exchange_file_detail;
    const auto refuse = [fault](ExchangeReadFault why, Error error) {
        if (fault != nullptr) {
            *fault = why;
        }
        return error;
    };
    // The size the folder reports decides first, so a huge file picked by
    // mistake is refused without being read into memory.
    std::error_code error;
    if (const std::uintmax_t size = std::filesystem::file_size(path, error);
        !error && !Fits<Record>(kind, size)) {
        return refuse(ExchangeReadFault::kSize, SizeError<Record>(path, kind, size));
    }
    auto bytes = ReadWholeFile(path);
    if (!bytes.ok()) {
        return refuse(ExchangeReadFault::kUnreadable, Error{bytes.error()});
    }
    if (!Fits<Record>(kind, bytes->size())) { // it changed while we looked
        return refuse(ExchangeReadFault::kSize, SizeError<Record>(path, kind, bytes->size()));
    }
    return RecordsFromBytes<Record>(*bytes);
}

// Writes the records as the whole file, atomically (an export never leaves
// half a file behind). The folder must exist.
template <class Record>
Status WriteExchangeFile(const std::filesystem::path& path, std::span<const Record> records) {
    return SaveFileAtomically(path, BytesFromRecords(records));
}

} // namespace mousecfg
