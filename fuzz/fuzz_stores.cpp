// The four store files as start-up finds them: sound stores with bytes
// changed by the input, cut anywhere, or missing. Loading, read-only and as
// the program does, must give a usable state: a profile list that is never
// empty, a current index inside it, libraries whose folders can be listed.

#include "fuzz_support.h"
#include "guns/gun_library.h"
#include "macros/macro_library.h"
#include "model/profile_defaults.h"
#include "model/record_file.h"

#include <cstdlib>

namespace mousecfg::fuzz {
namespace {

void Require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// One list store: `count` sound records (0 to 3), then the input's changes,
// then cut by up to one record; a count of 255 leaves the file out.
template <class Record>
void WriteList(InputReader& input, const std::filesystem::path& path, const Record& sound) {
    std::error_code error;
    std::filesystem::remove(path, error);
    const std::uint8_t count = input.Byte();
    if (count == 255) {
        return;
    }
    const std::vector<Record> records(count % 4, sound);
    auto bytes = BytesFromRecords(std::span<const Record>(records));
    for (int patches = input.Byte(); patches > 0 && !bytes.empty(); --patches) {
        bytes[input.Number(3) % bytes.size()] = input.Byte();
    }
    const std::size_t cut = input.Number(2) % (sizeof(Record) + 1);
    bytes.resize(bytes.size() - std::min(cut, bytes.size()));
    WriteFile(path, bytes);
}

template <class Record> Record Item(bool folder) {
    Record record = RecordKind<Record>::kKind.new_item();
    WriteName(record.folder_name, u"Games");
    record.is_folder = folder ? 1 : 0;
    return record;
}

template <class Record> void ListLibrary(RecordList<Record>& records, LoadedStores& stores) {
    const StoreFiles store(ScratchFolder() / "Data");
    const FolderLibrary<Record> library(records, stores.profiles,
                                        stores.index.current_profile_index, store);
    for (const std::u16string& folder : library.FolderNames()) {
        for (const std::size_t index : library.ItemIndices(folder)) {
            Require(index < records.size());
        }
    }
}

void Check(LoadedStores stores) {
    Require(!stores.profiles.empty());
    Require(stores.index.current_profile_index >= 0 &&
            static_cast<std::size_t>(stores.index.current_profile_index) < stores.profiles.size());
    ListLibrary(stores.macros, stores);
    ListLibrary(stores.guns, stores);
}

} // namespace
} // namespace mousecfg::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mousecfg;
    using namespace mousecfg::fuzz;
    InputReader input(data, size);
    const std::filesystem::path folder = ScratchFolder() / "Data";
    std::filesystem::remove_all(folder); // and the damaged copies of the last input
    std::filesystem::create_directories(folder);
    if (const std::uint8_t index_bytes = input.Byte(); index_bytes != 255) {
        WriteFile(folder / "Data.bin", input.Take(index_bytes % 13));
    }
    WriteList(input, folder / "profile.bin", MakeDefaultRecord(3335));
    WriteList(input, folder / "macro.bin", Item<MacroRecord>(input.Byte() & 1));
    WriteList(input, folder / "gun.bin", Item<GunRecord>(input.Byte() & 1));
    const StoreFiles store(folder);
    Check(store.LoadAll(3335, u"Profile", StoreAccess::kReadOnly));
    Check(store.LoadAll(3335, u"Profile"));
    return 0;
}
