#pragma once
// Files of fixed-size records written back to back, exactly as they lie in
// memory: no header, count or checksum (profile.bin, macro.bin, gun.bin and
// the exchange files). A trailing partial record is dropped.

#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

namespace mousecfg {

template <class Record> std::vector<Record> RecordsFromBytes(std::span<const std::uint8_t> bytes) {
    static_assert(std::is_trivially_copyable_v<Record>);
    std::vector<Record> records(bytes.size() / sizeof(Record));
    if (!records.empty()) {
        std::memcpy(records.data(), bytes.data(), records.size() * sizeof(Record));
    }
    return records;
}

template <class Record, std::size_t Extent>
std::vector<std::uint8_t> BytesFromRecords(std::span<Record, Extent> records) {
    static_assert(std::is_trivially_copyable_v<Record>);
    std::vector<std::uint8_t> bytes(records.size() * sizeof(Record));
    if (!bytes.empty()) {
        std::memcpy(bytes.data(), records.data(), bytes.size());
    }
    return bytes;
}

template <class Record> bool HasPartialRecord(std::size_t byte_count) {
    return byte_count % sizeof(Record) != 0;
}

} // namespace mousecfg
